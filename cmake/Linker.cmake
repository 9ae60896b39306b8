# LLVM's linker (Debian lld) when the compiler can use it: it links each of the many test
# executables in about a quarter of the CPU time of the default linker. VANTREL_LINKER=default keeps
# the compiler's own choice.
set(VANTREL_LINKER "lld" CACHE STRING "Linker passed to the compiler as -fuse-ld (or 'default')")
if(NOT VANTREL_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${VANTREL_LINKER}" VANTREL_HAVE_LINKER_${VANTREL_LINKER})
  if(VANTREL_HAVE_LINKER_${VANTREL_LINKER})
    add_link_options("-fuse-ld=${VANTREL_LINKER}")
  else()
    message(STATUS "-fuse-ld=${VANTREL_LINKER} does not work here; linking with the compiler's default")
  endif()
endif()
