# The island generator (tools/maps/make_islands.py) writes the shipped islands: run into a scratch folder,
# every file it writes equals the one under content/. Skipped, with a message saying so, where python3 is
# not installed.
#   cmake -DSOURCE_DIR=<repo> -DSCRATCH_DIR=<folder> -P tests/tools/CheckIslandGenerator.cmake
if(NOT SOURCE_DIR OR NOT SCRATCH_DIR)
  message(FATAL_ERROR "SOURCE_DIR and SCRATCH_DIR are required")
endif()

find_program(PYTHON3 python3)
if(NOT PYTHON3)
  message("SKIPPED: python3 is not installed, so the island generator cannot be run and is not checked")
  return()
endif()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(MAKE_DIRECTORY "${SCRATCH_DIR}")
execute_process(
  COMMAND "${PYTHON3}" "${SOURCE_DIR}/tools/maps/make_islands.py" --out "${SCRATCH_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make_islands.py failed (${result}):\n${output}")
endif()

file(GLOB_RECURSE written RELATIVE "${SCRATCH_DIR}" "${SCRATCH_DIR}/*")
if(NOT written)
  message(FATAL_ERROR "make_islands.py wrote nothing into ${SCRATCH_DIR}")
endif()
set(differ "")
foreach(name IN LISTS written)
  set(shipped "${SOURCE_DIR}/content/${name}")
  if(NOT EXISTS "${shipped}")
    list(APPEND differ "${name} (not shipped)")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH_DIR}/${name}" "${shipped}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "${name}")
  endif()
endforeach()
if(differ)
  list(JOIN differ "\n  " listed)
  message(FATAL_ERROR "the generator and content/ disagree on:\n  ${listed}\n"
                      "(its output is in ${SCRATCH_DIR}; compare it with content/)")
endif()
list(LENGTH written count)
message(STATUS "the generator writes the ${count} shipped island files unchanged")
