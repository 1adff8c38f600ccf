# cmake -DGAME=<quorvell> -DSCRIPT=<file> -DDATA=<folder> [-DSEED=<n>] -P RunScript.cmake
#
# One developer script as a test: a headless run of the game on a fresh data folder, failing when the
# game's exit code is not 0.
if(NOT DEFINED SEED)
  set(SEED 7)
endif()
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${GAME}" --headless --script "${SCRIPT}" --seed ${SEED} --data-dir "${DATA}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the game exited with ${code}")
endif()
