# Shared by the checks that the demo's generated files are what their tools
# make: expect_same_as_data(made hint) compares each file of the list made
# with the file of the same name in DATA and adds a line for each one that
# is missing or differs (hint: the script that makes them again) to failures.
function(expect_same_as_data made hint)
  set(found "${failures}")
  foreach(file IN LISTS made)
    get_filename_component(name "${file}" NAME)
    if(NOT EXISTS "${DATA}/${name}")
      string(APPEND found "${name} is missing from the data set\n")
      continue()
    endif()
    file(SHA256 "${file}" drawn)
    file(SHA256 "${DATA}/${name}" kept)
    if(NOT drawn STREQUAL kept)
      string(APPEND found "${name} differs from what its tool makes; run ${hint}\n")
    endif()
  endforeach()
  set(failures "${found}" PARENT_SCOPE)
endfunction()
