# The demo's frame files are what orvel-demoart draws and orvel-imgconv
# turns into frames, so the tool stays the truth of the art. Called as
# cmake -P with DEMOART, IMGCONV, DATA (the DATA1 folder) and WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${DEMOART}" "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "orvel-demoart failed: ${err}")
endif()
# convert(picture side prefix): one sheet into its frame files.
function(convert picture side prefix)
  execute_process(COMMAND "${IMGCONV}" --tiles ${side} ${side} --first 1 "${WORK}/${picture}"
    "${WORK}/${prefix}%d.til" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "orvel-imgconv ${picture} failed: ${err}")
  endif()
endfunction()
convert(tiles.bmp 32 "")
convert(vmtiles.bmp 4 VM)
file(GLOB made "${WORK}/*.til")
set(failures "")
include(${CMAKE_CURRENT_LIST_DIR}/demo_made_files.cmake)
expect_same_as_data("${made}" scripts/make-demo-art.sh)
if(NOT made)
  set(failures "the tool made no frames\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
