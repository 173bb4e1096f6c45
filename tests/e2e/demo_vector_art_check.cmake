# The demo's first-person art (VFSET.dat, VTSET.dat) is what orvel-demovector
# writes, so the tool stays the truth. Called as cmake -P with DEMOVECTOR,
# DATA (the DATA1 folder) and WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")
execute_process(COMMAND "${DEMOVECTOR}" "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "orvel-demovector failed: ${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/demo_made_files.cmake)
expect_same_as_data("${WORK}/VFSET.dat;${WORK}/VTSET.dat" scripts/make-demo-vector-art.sh)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
