# The headless demo's bot on an empty data folder, as scripts/run.sh runs it, up to where its game
# begins: the age wheel, the menu's tutorial and the first game's tutorial must all pass.
#   -DMERGEGLASS=<program> -DBOT=<the demo bot> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(READ ${BOT} bot)
string(FIND "${bot}" "# The first start is over" cut)
if(cut LESS 0)
  message(FATAL_ERROR "the demo bot has no line that ends its first start")
endif()
string(SUBSTRING "${bot}" 0 ${cut} start)
file(WRITE ${WORK}/demo-start.txt "${start}dump ui\nquit\n")
execute_process(COMMAND ${MERGEGLASS} --headless --virtual-time --data-dir ${WORK}/data
                        --script ${WORK}/demo-start.txt
                OUTPUT_VARIABLE out ERROR_FILE ${WORK}/demo-start.log RESULT_VARIABLE rc TIMEOUT 300)
file(WRITE ${WORK}/demo-start.answers "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo's first start failed (exit ${rc}); answers in ${WORK}/demo-start.answers")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
foreach(line IN LISTS lines)
  string(JSON ok GET "${line}" ok)
  if(NOT ok)
    message(FATAL_ERROR "the demo's first start: ${line}")
  endif()
endforeach()
# The game panel is open and no tutorial step is left over it.
list(GET lines -2 ui)
string(FIND "${ui}" "\"open\":[\"GamePanel\"]" panel)
string(FIND "${ui}" "Canvas/Tutorial/" tour)
if(panel LESS 0 OR NOT tour LESS 0)
  message(FATAL_ERROR "after the demo's first start the game panel should be open with no tutorial: ${ui}")
endif()
