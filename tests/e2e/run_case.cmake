# Runs one end-to-end case: copies the data folder to a fresh working folder,
# runs the host headless with the keys file, and compares the transcript with
# the expected lines. Called as cmake -P with ORVEL, DATA, KEYS (may be
# empty), EXPECTED and WORK set; with DUMP and EXPECTED_DUMP also the file
# that the keys file's dump: line wrote.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}")
set(args --headless --dir "${WORK}" --transcript "${WORK}/transcript.txt")
if(KEYS)
  list(APPEND args --keys "${KEYS}")
endif()
execute_process(COMMAND "${ORVEL}" ${args} RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "orvel exited with ${rc}")
endif()
file(READ "${WORK}/transcript.txt" got)
file(READ "${EXPECTED}" want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "transcript differs\n--- expected\n${want}--- got\n${got}")
endif()
if(DUMP)
  file(READ "${WORK}/${DUMP}" gotDump)
  file(READ "${EXPECTED_DUMP}" wantDump)
  if(NOT gotDump STREQUAL wantDump)
    message(FATAL_ERROR "${DUMP} differs\n--- expected\n${wantDump}--- got\n${gotDump}")
  endif()
endif()
