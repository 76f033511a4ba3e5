# What the end-to-end runs of the real program share. The including file sets MERGEGLASS, SCRIPTS
# and WORK.

# Runs one script on a data folder; its answers land in the variable named by OUT_VAR, one list
# element per line. OUT/ in the script becomes the run's shots folder.
#   STORED_AGE   a data folder used for the first time gets a stored age, so the age gate lets
#                the game start at once
#   ARGS ...     more options for the program (e.g. --config FILE)
function(run_script name data out_var)
  cmake_parse_arguments(RUN "STORED_AGE" "" "ARGS" ${ARGN})
  if(RUN_STORED_AGE AND NOT EXISTS ${data}/prefs.json)
    file(WRITE ${data}/prefs.json "{\"user_age\": 30}")
  endif()
  file(READ ${SCRIPTS}/${name} text)
  string(REPLACE "OUT/" "${WORK}/shots/" text "${text}")
  file(WRITE ${WORK}/${name} "${text}")
  execute_process(COMMAND ${MERGEGLASS} --headless --virtual-time --data-dir ${data} --seed 5
                          ${RUN_ARGS} --script ${WORK}/${name}
                  OUTPUT_VARIABLE out ERROR_FILE ${WORK}/${name}.log RESULT_VARIABLE rc TIMEOUT 600)
  file(WRITE ${WORK}/${name}.answers "${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: mergeglass exited with ${rc}; answers in ${WORK}/${name}.answers")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# The data of every answer to "dump <what>", in order.
function(dumps lines what out_var)
  set(found "")
  foreach(line IN LISTS lines)
    string(JSON cmd GET "${line}" cmd)
    if(cmd STREQUAL "dump")
      string(JSON w GET "${line}" what)
      if(w STREQUAL what)
        string(JSON data GET "${line}" data)
        string(REPLACE ";" "\\;" data "${data}")
        list(APPEND found "${data}")
      endif()
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# `field` of the entry at `path` in the `list` ("labels", "buttons") of a "dump ui" answer; empty
# when no entry is at the path.
function(ui_field ui list path field out_var)
  set(found "")
  string(JSON n LENGTH "${ui}" ${list})
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON p GET "${ui}" ${list} ${i} path)
      if(p STREQUAL path)
        string(JSON found GET "${ui}" ${list} ${i} ${field})
      endif()
    endforeach()
  endif()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# The text of the label at `path` in a "dump ui" answer; empty when it is not shown.
function(label_text ui path out_var)
  ui_field("${ui}" labels "${path}" text found)
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# Fails unless the terminal output of a run (its stderr file) holds only the program's own words
# to the player: no log line of any level, so neither the game's notes on its flow nor a problem.
function(expect_quiet_terminal log_file)
  file(STRINGS ${log_file} console)
  foreach(line IN LISTS console)
    if(line MATCHES "\\[(info|warning|error)\\]")
      message(FATAL_ERROR "a log line on the terminal (${log_file}): ${line}")
    endif()
  endforeach()
endfunction()
