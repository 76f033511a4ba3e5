# Plays arcade level 1 through the real program until its wall is down, and checks that the
# game's notes on the level's flow ("Damage 5", the blocks left) go to the log file, at the level
# they were written, and not to the terminal.
#   -DMERGEGLASS=<program> -DSCRIPTS=<folder of scripts> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/shots)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptRuns.cmake)

run_script(arcade-level.txt ${WORK}/data lines STORED_AGE)
dumps("${lines}" arcade arcade)
string(JSON completed GET "${arcade}" completed)
if(NOT completed)
  message(FATAL_ERROR "level 1 was not completed: ${arcade}")
endif()
expect_quiet_terminal(${WORK}/arcade-level.txt.log)
file(STRINGS ${WORK}/data/mergeglass.log damage REGEX "\\[warning\\] Damage [0-9]")
list(LENGTH damage damageLines)
if(damageLines EQUAL 0)
  message(FATAL_ERROR "the log file keeps no \"Damage\" line of the level")
endif()
