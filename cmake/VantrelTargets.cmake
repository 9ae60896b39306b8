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

# vantrel_add_library(<name> <SHARED|STATIC> GLOBS <pattern>... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...]
#                     [INCLUDE_DIRS ...] [DEFINES ...] [EXCLUDE <regex>])
# DEFINES are private compile definitions (for example the export macro of a shared library).
# Sources are found by the glob patterns (relative to the calling folder). A library whose folder has
# no sources yet becomes an INTERFACE target so dependants can already link it.
function(vantrel_add_library name kind)
  cmake_parse_arguments(ARG "" "EXCLUDE" "GLOBS;PUBLIC_DEPS;PRIVATE_DEPS;INCLUDE_DIRS;DEFINES" ${ARGN})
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

# The files of one test executable are compiled together, in batches of this many: each test file
# alone re-parses GoogleTest, Qt and Eigen, which costs more than its own code. 0 puts all of an
# executable's files into one batch; VANTREL_UNITY_TESTS=OFF compiles every file on its own.
option(VANTREL_UNITY_TESTS "Compile the files of each test executable together (unity build)" ON)
set(VANTREL_TEST_UNITY_BATCH_SIZE "0" CACHE STRING "Test files per unity batch (0: all of an executable)")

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
  if(VANTREL_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTREL_TEST_UNITY_BATCH_SIZE})
    # Every included test file counts as a header of the batch file, so GCC would warn about each
    # fixture in an anonymous namespace that a test derives from.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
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
