# `cpack -G DEB` in the build folder: mergeglass_<version>_<arch>.deb (the game) and
# mergeglass-servers_<version>_<arch>.deb (the services), dependencies read from the shared
# libraries the programs link.
set(CPACK_PACKAGE_NAME mergeglass)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MG_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
if(MG_HAVE_SERVERS)
  list(APPEND CPACK_COMPONENTS_ALL servers)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MG_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME mergeglass)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The text is drawn with the system's DejaVu fonts, which no shared library names.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_GAME_DESCRIPTION "physics merge puzzle game
Spheres of eleven ranks drop into a glass; two spheres of one rank that
touch merge into the next rank and pay points. A sphere left in the fail
zone at the rim of the glass ends the game, once a second chance has
cleared most of the field.
.
An endless game with daily and all-time leaderboards, an arcade roadmap of
levels with walls of blocks and bosses, four boosters, and the game in
English, Russian, Ukrainian and Kazakh.")

set(CPACK_DEBIAN_SERVERS_PACKAGE_NAME mergeglass-servers)
set(CPACK_DEBIAN_SERVERS_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVERS_DESCRIPTION "services for the Merge Glass game
The board service keeps the online daily and all-time leaderboards in
Redis and lists a score only once its replay, played back by a verifier,
reaches it.
.
The development account service speaks the endpoints of the game's
account module (registration with an e-mailed code, sign-in, password
recovery, sign-out and activity pings) on a local address, writing the
e-mailed codes to its log, so the game's account flows can be tried
without the real service.")
if(TARGET mergeglass-board-server)
  set(CPACK_DEBIAN_SERVERS_PACKAGE_RECOMMENDS redis-server)
endif()
# A verifier that plays the real game reads the game's own configuration and levels, which the
# game's package installs.
if(TARGET game_replay)
  set(CPACK_DEBIAN_SERVERS_PACKAGE_DEPENDS "mergeglass (= ${PROJECT_VERSION})")
endif()

include(CPack)
