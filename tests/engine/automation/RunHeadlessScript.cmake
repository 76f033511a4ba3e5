# Runs mergeglass headless with a short script and checks its answers and screenshot.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/script.txt "wait 1000\nscreenshot ${WORK}/shot.png\ndump ui\nquit\n")
execute_process(COMMAND ${MERGEGLASS} --headless --virtual-time --data-dir ${WORK}/data --seed 3
                        --script ${WORK}/script.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mergeglass exited with ${rc}\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "expected 4 answer lines on stdout, got ${count}:\n${out}")
endif()
foreach(line ${lines})
  string(JSON ok GET "${line}" ok)
  if(NOT ok)
    message(FATAL_ERROR "a command failed: ${line}")
  endif()
endforeach()
file(READ ${WORK}/shot.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the screenshot is not a PNG")
endif()
file(SIZE ${WORK}/shot.png size)
if(size LESS 20000)
  message(FATAL_ERROR "the screenshot is suspiciously small (${size} bytes): nothing drawn?")
endif()

# A screenshot that cannot be written answers "ok": false with the reason, and the run says it
# failed.
# A link to a device is not replaced by the picture (as root, a rename would replace a device
# itself the same way).
file(CREATE_LINK /dev/full ${WORK}/full SYMBOLIC)
file(WRITE ${WORK}/bad.txt "screenshot ${WORK}/missing/shot.png\nscreenshot ${WORK}/full\nframes 1\nquit\n")
execute_process(COMMAND ${MERGEGLASS} --headless --virtual-time --data-dir ${WORK}/data --seed 3
                        --script ${WORK}/bad.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 100)
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(GET lines 0 shot)
string(JSON ok GET "${shot}" ok)
string(JSON error ERROR_VARIABLE noError GET "${shot}" error)
if(NOT rc EQUAL 1 OR ok OR NOT error STREQUAL "cannot write ${WORK}/missing/shot.png.tmp: No such file or directory")
  message(FATAL_ERROR "an unwritable screenshot: exit ${rc}, answer ${shot}")
endif()
list(GET lines 1 shot)
string(JSON ok GET "${shot}" ok)
string(JSON error ERROR_VARIABLE noError GET "${shot}" error)
if(ok OR NOT error STREQUAL "cannot write ${WORK}/full: a device, not a file for a picture" OR NOT IS_SYMLINK ${WORK}/full)
  message(FATAL_ERROR "a screenshot over a link to a device: ${shot}")
endif()
