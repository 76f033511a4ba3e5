# Builds the packages with cpack, checks them with lintian, unpacks them with dpkg-deb and plays
# a new player's whole game with the unpacked program, headless on the virtual clock.
#   -DBUILD=<build tree> -DWORK=<scratch folder> -DCPACK= -DDPKG_DEB= -DLINTIAN=
#   -DDESKTOP_FILE_VALIDATE= -DAPPSTREAMCLI= -DBOT=<the demo bot> -DAPP_ID= -DGAME_DIR= -DVERSION=
foreach(tool LINTIAN DESKTOP_FILE_VALIDATE APPSTREAMCLI)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} was not found when the build was configured: run scripts/install-deps.sh")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# For label_text.
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/ScriptRuns.cmake)

function(must)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${rc}:\n${out}${err}")
  endif()
  set(must_out "${out}${err}" PARENT_SCOPE)
endfunction()

must(${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/out)
file(GLOB debs ${WORK}/out/*.deb)
set(found_game "")
set(found_servers "")
foreach(deb ${debs})
  get_filename_component(name ${deb} NAME)
  if(name MATCHES "^mergeglass_")
    set(found_game ${deb})
  elseif(name MATCHES "^mergeglass-servers_")
    set(found_servers ${deb})
  endif()
endforeach()
if(NOT found_game OR NOT found_servers)
  message(FATAL_ERROR "cpack made ${debs}: no game or no servers package")
endif()

# Errors and warnings fail; the informational tags left are explained where the packages are
# described.
must(${LINTIAN} --fail-on error,warning ${found_game} ${found_servers})
foreach(line IN LISTS must_out)
  message(STATUS "lintian: ${line}")
endforeach()

# What the game's package declares it needs, and the program's own place.
must(${DPKG_DEB} --field ${found_game} Depends)
foreach(needed libsdl2-2.0-0 libbox2d fonts-dejavu-core)
  if(NOT must_out MATCHES "${needed}")
    message(FATAL_ERROR "the game's package does not depend on ${needed}: ${must_out}")
  endif()
endforeach()

set(root ${WORK}/root)
must(${DPKG_DEB} -x ${found_game} ${root})
must(${DPKG_DEB} -x ${found_servers} ${root})
set(share ${root}/usr/share)
foreach(file ${GAME_DIR}/mergeglass bin/mergeglass-account-server
             share/mergeglass/manifest.json share/mergeglass/config/BaseGameConfig.json
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/man/man6/mergeglass.6.gz share/man/man1/mergeglass-account-server.1.gz
             share/doc/mergeglass/copyright share/doc/mergeglass-servers/copyright)
  if(NOT EXISTS ${root}/usr/${file})
    message(FATAL_ERROR "the packages do not install /usr/${file}")
  endif()
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  if(NOT EXISTS ${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    message(FATAL_ERROR "no ${size}x${size} icon in the package")
  endif()
endforeach()
if(EXISTS ${share}/mergeglass/.assetgen.stamp)
  message(FATAL_ERROR "the build's stamp file went into the package")
endif()
must(${DESKTOP_FILE_VALIDATE} ${share}/applications/${APP_ID}.desktop)
must(${APPSTREAMCLI} validate --no-net ${share}/metainfo/${APP_ID}.metainfo.xml)
must(${APPSTREAMCLI} validate-tree --no-net ${root})

# The unpacked game plays a new player's first game: the age wheel, both tutorials, a whole
# game up to the end screen. No asset folder may be named from outside.
file(READ ${BOT} bot)
file(WRITE ${WORK}/game.txt "${bot}dump ui\ndump record\nquit\n")
set(data ${WORK}/data)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MERGEGLASS_ASSETS
                        ${root}/usr/${GAME_DIR}/mergeglass --headless --virtual-time --data-dir ${data}
                        --seed 5 --script ${WORK}/game.txt
                OUTPUT_VARIABLE answers ERROR_FILE ${WORK}/game.log RESULT_VARIABLE rc TIMEOUT 500)
file(WRITE ${WORK}/game.answers "${answers}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unpacked game exited with ${rc}; answers in ${WORK}/game.answers")
endif()
file(STRINGS ${data}/mergeglass.log roots REGEX "Assets from ")
if(NOT roots MATCHES "Assets from ${share}/mergeglass$")
  message(FATAL_ERROR "the unpacked game did not read its assets from ${share}/mergeglass alone: ${roots}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${answers}")
list(GET lines -3 ui)
list(GET lines -2 record)
string(JSON ui GET "${ui}" data)
string(JSON panels LENGTH "${ui}" open)
string(JSON top GET "${ui}" open 0)
string(JSON best GET "${record}" data Record)
label_text("${ui}" Canvas/EndGame/Card/Score shown)
if(NOT panels EQUAL 1 OR NOT top STREQUAL "EndGame" OR best LESS_EQUAL 0 OR NOT shown STREQUAL best)
  message(FATAL_ERROR "the unpacked game ended with ${panels} panels open (${top} first), showing '${shown}' for a best score of ${best}")
endif()
foreach(line IN LISTS lines)
  string(JSON ok GET "${line}" ok)
  if(NOT ok)
    message(FATAL_ERROR "the unpacked game refused a script line: ${line}")
  endif()
endforeach()

# The servers' programs start from the unpacked tree too (their libraries are all declared).
file(GLOB servers ${root}/usr/bin/mergeglass-*-server)
foreach(server ${servers})
  must(${server} --help)
endforeach()
message(STATUS "package: ${found_game} and ${found_servers}; the unpacked game's best score ${best}")
