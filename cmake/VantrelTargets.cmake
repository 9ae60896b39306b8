# Helpers that every folder uses to declare its targets the same way.

# Third-party headers worth precompiling. A library names the groups its sources use (PRECOMPILE in
# vantrel_add_library) when that pays: many files parsing the same heavy headers, as in fem/ and in
# the tests. Only stable third-party headers go here: changing one of our own headers must not
# rebuild a whole target through its precompiled header.
set(VANTREL_PCH_STD <algorithm> <cmath> <functional> <iostream> <map> <memory> <sstream> <stdexcept>
    <string> <utility> <vector>)
set(VANTREL_PCH_BOOST <boost/make_shared.hpp> <boost/shared_ptr.hpp>)
set(VANTREL_PCH_QTCORE <QMetaType> <QObject> <QString>)
set(VANTREL_PCH_EIGEN <Eigen/Core>)
# The test executables share one precompiled header per kind (see vantrel_configure_test_compile).
set(VANTREL_PCH_TESTS ${VANTREL_PCH_STD} ${VANTREL_PCH_BOOST} ${VANTREL_PCH_QTCORE} ${VANTREL_PCH_EIGEN}
    <gtest/gtest.h>)

# Precompiles <headers> for <target> when VANTREL_PRECOMPILED_HEADERS is on.
function(vantrel_precompile_headers target)
  if(VANTREL_PRECOMPILED_HEADERS AND ARGN)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Warnings and the optional sanitizers for one of our own targets.
function(vantrel_configure_target target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VANTREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# vantrel_add_library(<name> <SHARED|STATIC> GLOBS <pattern>... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...]
#                     [INCLUDE_DIRS ...] [DEFINES ...] [EXCLUDE <regex>] [PRECOMPILE <header>...])
# DEFINES are private compile definitions (for example the export macro of a shared library).
# PRECOMPILE lists third-party headers to precompile for the target (the VANTREL_PCH_* groups).
# Sources are found by the glob patterns (relative to the calling folder). A library whose folder has
# no sources yet becomes an INTERFACE target so dependants can already link it.
function(vantrel_add_library name kind)
  cmake_parse_arguments(ARG "" "EXCLUDE" "GLOBS;PUBLIC_DEPS;PRIVATE_DEPS;INCLUDE_DIRS;DEFINES;PRECOMPILE" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS ARG_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT ARG_INCLUDE_DIRS)
    set(ARG_INCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|qrc)$")
  if(compiled)
    add_library(${name} ${kind} ${sources})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE_DIRS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
    vantrel_configure_target(${name})
    vantrel_precompile_headers(${name} ${ARG_PRECOMPILE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# Compile settings of a test executable or its support library. In RelWithDebInfo the tests keep
# their optimisation (the numerical tests need it) but carry line tables only (-g1): enough for
# backtraces and sanitizer reports, and a third less compile time than full debug information.
# The precompiled header is reused from the test support library <pch_from> when the compile flags
# match; OpenMP changes them (_OPENMP is seen by Eigen), so an OpenMP test precompiles its own.
# Reuse is set up for GCC only, which tolerates the extra definitions a test has over its support
# library (it checks only macros the header uses) and warns (-Winvalid-pch) when it refuses a header;
# with another compiler every test precompiles its own.
function(vantrel_configure_test_compile target pch_from)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  if(NOT VANTREL_PRECOMPILED_HEADERS)
    return()
  endif()
  get_target_property(deps ${target} LINK_LIBRARIES)
  if(target STREQUAL pch_from OR "OpenMP::OpenMP_CXX" IN_LIST deps
     OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    vantrel_precompile_headers(${target} ${VANTREL_PCH_TESTS})
  else()
    target_precompile_headers(${target} REUSE_FROM ${pch_from})
  endif()
endfunction()

# vantrel_add_test(<name> LABEL <label> [GUI] [OPENGL] GLOBS <pattern>... DEPS <target>...)
# One GoogleTest executable registered as one CTest test. GUI tests get a QApplication on the
# offscreen platform; OPENGL tests run on the virtual X server that the test script starts.
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "GUI;OPENGL" "LABEL;TIMEOUT" "GLOBS;DEPS" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS ARG_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(ARG_GUI OR ARG_OPENGL)
    set(test_main vantrel_test_main_gui)
  else()
    set(test_main vantrel_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${test_main} ${ARG_DEPS})
  vantrel_configure_target(${name})
  vantrel_configure_test_compile(${name} ${test_main})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(env "VANTREL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
          "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp"
          "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/support/ubsan.supp")
  if(ARG_OPENGL)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
