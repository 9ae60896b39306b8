# Helpers that every folder uses to declare its targets the same way.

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

# Unity builds: the files of every test executable, and of the libraries that ask for it, are
# compiled together in batches, since a file alone spends most of its time parsing Qt, GoogleTest and
# Eigen rather than compiling its own code. File-local names must then be unique within the target.
# The engine's libraries, whose code computes the numbers the report prints, are compiled file by
# file, so that no helper of one file can silently take part in another's overload resolution.
# Batches of 16 files keep every compile step under half a minute and an edit's rebuild short; one
# batch per target would save a few per cent more of a clean build.
option(VANTREL_UNITY_BUILD "Compile test executables and the widget libraries in unity batches" ON)
set(VANTREL_UNITY_BATCH_SIZE "16" CACHE STRING "Files per unity batch (0: all of a target)")

function(vantrel_enable_unity_build target)
  if(VANTREL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTREL_UNITY_BATCH_SIZE})
    # Every file of a batch counts as a header of it, so GCC would warn about each class in an
    # anonymous namespace that another class derives from (test fixtures, mostly). Clang has no such
    # warning and would warn about the unknown option instead.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# vantrel_add_library(<name> <SHARED|STATIC> GLOBS <pattern>... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...]
#                     [INCLUDE_DIRS ...] [DEFINES ...] [EXCLUDE <regex>] [UNITY])
# DEFINES are private compile definitions (for example the export macro of a shared library). UNITY
# compiles the library in unity batches.
# Sources are found by the glob patterns (relative to the calling folder). A library whose folder has
# no sources yet becomes an INTERFACE target so dependants can already link it.
function(vantrel_add_library name kind)
  cmake_parse_arguments(ARG "UNITY" "EXCLUDE" "GLOBS;PUBLIC_DEPS;PRIVATE_DEPS;INCLUDE_DIRS;DEFINES" ${ARGN})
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
    if(ARG_UNITY)
      vantrel_enable_unity_build(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# Test code is compiled for a quick build rather than a quick run: the suite's time is spent in the
# libraries, which keep the build type's -O2. Applies to optimised builds only (RelWithDebInfo,
# Release); Debug and the sanitizer builds compile tests as they compile everything else.
set(VANTREL_TEST_CXX_FLAGS "-O1" CACHE STRING "Compile options for test code in optimised builds")

# Warnings, sanitizers and the test code's compile options for a test executable or test library.
function(vantrel_configure_test_target target)
  vantrel_configure_target(${target})
  if(NOT VANTREL_SANITIZE)
    separate_arguments(flags UNIX_COMMAND "${VANTREL_TEST_CXX_FLAGS}")
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:${flags}>")
  endif()
endfunction()

# vantrel_add_test_support(<name> SOURCES <file>... DEPS <target>...)
# Helpers that several test executables share (fixtures, fake builders), compiled once into a static
# library; the folder of the first source becomes its public include folder.
function(vantrel_add_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  list(GET ARG_SOURCES 0 first)
  get_filename_component(folder ${first} ABSOLUTE)
  get_filename_component(folder ${folder} DIRECTORY)
  target_include_directories(${name} PUBLIC ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vantrel_configure_test_target(${name})
endfunction()

# vantrel_add_test(<name> LABEL <label> [GUI] [OPENGL] [OWN_MAIN] [SHARDS <n>] GLOBS <pattern>...
#                  DEPS <target>... [EXCLUDE <regex>])
# One GoogleTest executable registered as one CTest test. GUI tests get a QApplication on the
# offscreen platform; OPENGL tests run on the virtual X server that the test script starts. OWN_MAIN
# tests bring their own main (for example to build the application object themselves). EXCLUDE
# drops globbed sources that a test support library already compiles. SHARDS n registers n CTest
# tests <name>_1 .. <name>_n instead, each running every n-th GoogleTest test, so that a long table
# of cases runs in groups side by side.
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "GUI;OPENGL;OWN_MAIN" "LABEL;TIMEOUT;SHARDS;EXCLUDE" "GLOBS;DEPS" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS ARG_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vantrel_enable_unity_build(${name})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock Qt5::Test)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  elseif(ARG_GUI OR ARG_OPENGL)
    target_link_libraries(${name} PRIVATE vantrel_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE vantrel_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  vantrel_configure_test_target(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(env "VANTREL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
          "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp"
          "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/support/ubsan.supp")
  if(ARG_OPENGL)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}_${shard} COMMAND ${name})
    set_tests_properties(${name}_${shard} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
                         ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
