# Runs a generator into a fresh folder and compares every file it writes with the checked-in files
# byte for byte. Arguments: GENERATOR, OUTPUT (folder), EXPECTED (folder), PATTERN (file glob, such
# as *.json), HINT (what to do when they differ).
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The generator ${GENERATOR} failed (${result}).")
endif()
file(GLOB expected RELATIVE "${EXPECTED}" "${EXPECTED}/${PATTERN}")
file(GLOB produced RELATIVE "${OUTPUT}" "${OUTPUT}/${PATTERN}")
if(NOT expected STREQUAL produced)
  message(FATAL_ERROR "The generator wrote [${produced}], the repository holds [${expected}].")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}/${name}" "${EXPECTED}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs from the generator's output; ${HINT}")
  endif()
endforeach()
