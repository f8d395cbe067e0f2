# make install and make package: the layout Debian uses for games. The executable goes to games/, its data to
# share/games/tonalwayfarer/, where the game finds it from the executable's own place, so a tree installed
# under any prefix or DESTDIR, or unpacked from the package, runs as it is.
set(TW_DATA_DESTINATION share/games/tonalwayfarer)
set(TW_FONT_TARGET /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

install(TARGETS tonalwayfarer RUNTIME DESTINATION games)
# The font is Debian's own file: a link instead of a copy, so font updates reach the game and the package
# does not carry a second copy of a packaged font.
install(DIRECTORY ${TW_GAME_DIR}/res ${TW_GAME_DIR}/shader DESTINATION ${TW_DATA_DESTINATION}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        PATTERN SHOWG.ttf EXCLUDE)
# Below /usr the link is relative, as Debian wants links inside one top-level folder; under another prefix
# (/usr/local) the font is only found at its absolute place.
install(CODE "
  set(res \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TW_DATA_DESTINATION}/res\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(target ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  else()
    set(target ${TW_FONT_TARGET})
  endif()
  message(STATUS \"Installing: \${res}/SHOWG.ttf -> \${target}\")
  file(REMOVE \"\${res}/SHOWG.ttf\")
  file(CREATE_LINK \"\${target}\" \"\${res}/SHOWG.ttf\" SYMBOLIC)
")

configure_file(${CMAKE_CURRENT_LIST_DIR}/tonalwayfarer.6 ${CMAKE_BINARY_DIR}/packaging/tonalwayfarer.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tonalwayfarer.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/tonalwayfarer.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
# Debian keeps manuals and changelogs compressed; -n leaves the time stamp out, so the bytes stay the same.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(file tonalwayfarer.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
                     COMMAND ${GZIP_EXECUTABLE} -9nkf ${CMAKE_BINARY_DIR}/packaging/${file}
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/${file} ${CMAKE_CURRENT_LIST_DIR}/${file})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/tonalwayfarer.6.gz
                                              ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${CMAKE_BINARY_DIR}/packaging/tonalwayfarer.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tonalwayfarer.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tonalwayfarer.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 128 256)
  install(FILES ${TW_ICON_DIR}/tonalwayfarer-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME tonalwayfarer.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/tonalwayfarer)
# A native package (no Debian revision in its version) keeps a plain changelog.gz.
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/tonalwayfarer)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonalwayfarer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Tonalwayfarer developers <tonalwayfarer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D game: collect the golden notes of two concert rooms")
# CPack puts the summary first and indents the rest itself; an empty line becomes the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Steer a little vehicle through a rock stage built on a giant guitar and a
classical hall on a giant cello, collect the ten golden notes of each room,
keep away from the bad ones and reach the room's goal. Keyboard or gamepad.

The game needs OpenGL 3.3.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font link's target; the shared libraries are added to this by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
