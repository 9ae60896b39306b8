# Runs the catalogue generator into a fresh folder and compares every file it writes with the
# checked-in catalogue byte for byte. Arguments: GENERATOR, OUTPUT (folder), EXPECTED (folder).
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The catalogue generator failed (${result}).")
endif()
file(GLOB expected RELATIVE "${EXPECTED}" "${EXPECTED}/*.json")
file(GLOB produced RELATIVE "${OUTPUT}" "${OUTPUT}/*.json")
if(NOT expected STREQUAL produced)
  message(FATAL_ERROR "The generator wrote [${produced}], the repository holds [${expected}].")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}/${name}" "${EXPECTED}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs from the generator's output; regenerate resources/products with "
                        "vantrel_catalogue_generator.")
  endif()
endforeach()
