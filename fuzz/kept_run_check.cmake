# A failed run is kept with the host's command line (command.txt), which
# must play the kept copy by hand: the folders and files it names are the
# kept ones, not the run's own, which is gone. Called as cmake -P with FUZZ
# (scenario_fuzz) and WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A host whose every run fails (exit 5) when the folder it is given holds a
# scenario, and exits 9 when it does not.
set(host "${WORK}/failing-host")
file(WRITE "${host}" [=[#!/bin/sh
while [ $# -gt 0 ]; do
  case $1 in
    --dir) dir=$2; shift ;;
    --keys) keys=$2; shift ;;
  esac
  shift
done
[ -d "$dir/DATA1" ] && [ -f "$keys" ] && exit 5
exit 9
]=])
file(CHMOD "${host}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND "${FUZZ}" --host "${host}" --seeds 7-7 --work "${WORK}/runs" --findings "${WORK}/findings"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT out MATCHES "seed 7: host exit code 5")
  message(FATAL_ERROR "the failing run was not reported (${rc}):\n${out}${err}")
endif()
set(kept "${WORK}/findings/seed-7")
file(READ "${kept}/command.txt" command)
string(STRIP "${command}" command)
separate_arguments(command UNIX_COMMAND "${command}")
execute_process(COMMAND ${command} RESULT_VARIABLE rc)
if(NOT rc EQUAL 5)
  message(FATAL_ERROR "the kept command line does not play the kept run (host exit ${rc}): ${command}")
endif()
string(FIND "${command}" "--dir;${kept};" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the kept command line names another folder than ${kept}: ${command}")
endif()
