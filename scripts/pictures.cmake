# Makes the pictures of docs/pictures with the headless engine, and checks
# them. Each folder docs/pictures/<name>/ holds keys.txt (whose snap:
# line writes picture.png) and a data set DATA1; a folder without DATA1
# plays the demo (data/DATA1), and a file "base" in it names a folder whose
# DATA1 is laid under its own, so a picture differing in one file keeps only
# that file. The picture is docs/pictures/<name>.png.
#
# cmake -DHOST=orvel -DROOT=checkout -DWORK=folder -DMODE=make|check
#       [-DCOMPARE=picture-compare-tool] [-DONLY=name] -P scripts/pictures.cmake
# make copies each new picture into docs/pictures; check compares each one
# with the checked-in picture, pixel for pixel, and fails on a difference.
foreach(var HOST ROOT WORK MODE)
  if(NOT ${var})
    message(FATAL_ERROR "pictures.cmake: ${var} is required")
  endif()
endforeach()
set(source "${ROOT}/docs/pictures")
file(GLOB entries RELATIVE "${source}" "${source}/*")
set(names "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${source}/${entry}" AND EXISTS "${source}/${entry}/keys.txt")
    if(NOT ONLY OR ONLY STREQUAL entry)
      list(APPEND names "${entry}")
    endif()
  endif()
endforeach()
list(SORT names)
if(NOT names)
  message(FATAL_ERROR "pictures.cmake: no picture folders in ${source}")
endif()

# lay(name dest): the data set of a picture folder, its base's first.
function(lay name dest)
  set(dir "${source}/${name}")
  if(EXISTS "${dir}/base")
    file(STRINGS "${dir}/base" base LIMIT_COUNT 1)
    string(STRIP "${base}" base)
    if(base STREQUAL name OR NOT IS_DIRECTORY "${source}/${base}")
      message(FATAL_ERROR "${name}/base names no other picture folder: ${base}")
    endif()
    lay("${base}" "${dest}")
  elseif(NOT IS_DIRECTORY "${dir}/DATA1")
    file(COPY "${ROOT}/data/DATA1" DESTINATION "${dest}")
  endif()
  if(IS_DIRECTORY "${dir}/DATA1")
    # File by file: file(COPY) skips a file whose time stamp equals the one
    # already there, as a fresh checkout gives a base's file and its variant.
    file(GLOB_RECURSE files RELATIVE "${dir}/DATA1" "${dir}/DATA1/*")
    foreach(file IN LISTS files)
      get_filename_component(folder "${dest}/DATA1/${file}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(COPY_FILE "${dir}/DATA1/${file}" "${dest}/DATA1/${file}")
    endforeach()
  endif()
endfunction()

set(failures "")
foreach(name IN LISTS names)
  set(run "${WORK}/${name}")
  file(REMOVE_RECURSE "${run}")
  file(MAKE_DIRECTORY "${run}")
  lay("${name}" "${run}")
  # Started in the copy, so picture.png lands there; dice and clock fixed.
  execute_process(COMMAND "${HOST}" --headless --dir . --keys "${source}/${name}/keys.txt"
      --transcript transcript.txt --seed 1 --time 12:00:00 --time-limit 600000
    WORKING_DIRECTORY "${run}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${run}/picture.png")
    string(APPEND failures "${name}: the engine made no picture (exit ${rc}) ${err}\n")
    continue()
  endif()
  if(MODE STREQUAL "make")
    file(COPY_FILE "${run}/picture.png" "${source}/${name}.png")
    message(STATUS "docs/pictures/${name}.png")
  elseif(NOT EXISTS "${source}/${name}.png")
    string(APPEND failures "${name}: docs/pictures/${name}.png is missing\n")
  else()
    execute_process(COMMAND "${COMPARE}" "${run}/picture.png" "${source}/${name}.png"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      string(APPEND failures "${name}: ${out}")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}The engine now draws these pictures otherwise: when that is meant, "
    "remake them with scripts/make-pictures.sh and look at them before committing.")
endif()
