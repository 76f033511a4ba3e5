# `cmake --install` lays out the GNU install folders; `cpack -G DEB` (see Packaging.cmake) packs
# the same rules. The game (component "game") is the program in games/ (its link in bin/ is
# component "links", left out of the package), its assets under share/mergeglass, the desktop entry, the icons, the AppStream metainfo and
# the manual page; the servers (component "servers") are the services with their own manual
# pages.

set(MG_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(MG_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
find_program(MG_GZIP gzip REQUIRED)

# Manual pages and changelogs are stored compressed and without a time stamp, so the package's
# bytes do not depend on when it was built.
set(MG_COMPRESSED_DOCS "")
function(mg_compressed_doc source output)
  configure_file(${source} ${MG_PACKAGING_OUT}/plain/${output} @ONLY)
  add_custom_command(
    OUTPUT ${MG_PACKAGING_OUT}/${output}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${MG_PACKAGING_OUT}/plain/${output} ${MG_PACKAGING_OUT}/${output}
    COMMAND ${MG_GZIP} -9nf ${MG_PACKAGING_OUT}/${output}
    DEPENDS ${MG_PACKAGING_OUT}/plain/${output}
    VERBATIM)
  set(MG_COMPRESSED_DOCS ${MG_COMPRESSED_DOCS} ${MG_PACKAGING_OUT}/${output}.gz PARENT_SCOPE)
endfunction()

# A program's manual page: packaging/man/<program>.<section>.
function(mg_install_man program section component)
  set(page ${MG_PACKAGING_DIR}/man/${program}.${section})
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${program} is installed but has no manual page ${page}")
  endif()
  mg_compressed_doc(${page} ${program}.${section})
  set(MG_COMPRESSED_DOCS ${MG_COMPRESSED_DOCS} PARENT_SCOPE)
  install(FILES ${MG_PACKAGING_OUT}/${program}.${section}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()

# Every installed package carries its copyright and changelog in share/doc/<package>.
mg_compressed_doc(${MG_PACKAGING_DIR}/linux/changelog changelog)
configure_file(${MG_PACKAGING_DIR}/linux/copyright ${MG_PACKAGING_OUT}/copyright @ONLY)
function(mg_install_package_docs package component)
  install(FILES ${MG_PACKAGING_OUT}/copyright ${MG_PACKAGING_OUT}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

if(TARGET mergeglass)
  install(TARGETS mergeglass RUNTIME DESTINATION ${MG_INSTALL_GAME_DIR} COMPONENT game)
  if(NOT MG_INSTALL_GAME_DIR STREQUAL CMAKE_INSTALL_BINDIR)
    file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR}
         ${CMAKE_INSTALL_PREFIX}/${MG_INSTALL_GAME_DIR}/mergeglass)
    file(MAKE_DIRECTORY ${MG_PACKAGING_OUT}/bin)
    file(CREATE_LINK ${link_target} ${MG_PACKAGING_OUT}/bin/mergeglass SYMBOLIC)
    # Its own component: a Debian package keeps games out of /usr/bin (its PATH has
    # /usr/games), while a tree installed by hand, say in ~/.local, needs the link.
    install(FILES ${MG_PACKAGING_OUT}/bin/mergeglass DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT links)
  endif()
  # Generated and checked-in assets share one folder; their top folders never overlap.
  install(DIRECTORY ${MG_GENERATED_ASSETS_DIR}/ DESTINATION ${MG_INSTALL_ASSETS_DIR}
          COMPONENT game PATTERN ".assetgen.stamp" EXCLUDE)
  install(DIRECTORY ${MG_ASSETS_DIR}/ DESTINATION ${MG_INSTALL_ASSETS_DIR} COMPONENT game)
  install(FILES ${MG_PACKAGING_DIR}/linux/${MG_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  configure_file(${MG_PACKAGING_DIR}/linux/${MG_APP_ID}.metainfo.xml
                 ${MG_PACKAGING_OUT}/${MG_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${MG_PACKAGING_OUT}/${MG_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(DIRECTORY ${MG_APP_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          COMPONENT game)
  mg_install_man(mergeglass 6 game)
  install(FILES ${MG_PACKAGING_DIR}/linux/mergeglass.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME mergeglass COMPONENT game)
  mg_install_package_docs(mergeglass game)
endif()

# Each server that is built ships in the servers package with its manual page
# packaging/man/<program>.1; a new server is added to this list.
set(MG_SERVER_PROGRAMS mergeglass-account-server mergeglass-board-server)
set(MG_HAVE_SERVERS OFF)
foreach(server ${MG_SERVER_PROGRAMS})
  if(TARGET ${server})
    install(TARGETS ${server} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT servers)
    mg_install_man(${server} 1 servers)
    set(MG_HAVE_SERVERS ON)
  endif()
endforeach()
if(MG_HAVE_SERVERS)
  mg_install_package_docs(mergeglass-servers servers)
  install(FILES ${MG_PACKAGING_DIR}/linux/mergeglass-servers.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME mergeglass-servers
          COMPONENT servers)
endif()

add_custom_target(packaging_docs ALL DEPENDS ${MG_COMPRESSED_DOCS})

include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)
