# Install rules (GNU layout: bin/lumora reads share/lumora) and what the desktop needs to list the
# game: the menu entry, hicolor icons drawn by tools/desktop_icons.py, the AppStream entry, the manual
# page and the package's documents. Included from the top-level CMakeLists.txt after app/.
include(GNUInstallDirs)

set(LUMORA_APP_ID com.orvanegames.Lumora)
set(LUMORA_HOMEPAGE "https://example.com/lumora/" CACHE STRING "The game's home page, which also serves the screenshots")
set(LUMORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(LUMORA_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
set(LUMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lumora)

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The source tree's data, and beside it what the build made into its own data folder, the sounds and
# the baked atlases (complete once lumora is built): installed, the two are one folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${LUMORA_BUILT_DATA}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${LUMORA_PACKAGING_DIR}/${LUMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${LUMORA_PACKAGING_DIR}/${LUMORA_APP_ID}.metainfo.xml.in
               ${LUMORA_PACKAGING_OUT}/${LUMORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${LUMORA_PACKAGING_OUT}/${LUMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LUMORA_PACKAGING_DIR}/copyright DESTINATION ${LUMORA_DOC_DIR})
install(FILES ${LUMORA_PACKAGING_DIR}/demo.txt DESTINATION ${LUMORA_DOC_DIR}/examples)
install(FILES ${LUMORA_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME lumora)

# Manual page and changelog, compressed as Debian keeps them (-n: no time stamp, so builds repeat).
find_program(LUMORA_GZIP gzip REQUIRED)
configure_file(${LUMORA_PACKAGING_DIR}/lumora.6.in ${LUMORA_PACKAGING_OUT}/lumora.6 @ONLY)
add_custom_command(
  OUTPUT ${LUMORA_PACKAGING_OUT}/lumora.6.gz ${LUMORA_PACKAGING_OUT}/changelog.gz
  COMMAND ${LUMORA_GZIP} -9nf -k ${LUMORA_PACKAGING_OUT}/lumora.6
  COMMAND ${LUMORA_GZIP} -9n -c ${LUMORA_PACKAGING_DIR}/changelog > ${LUMORA_PACKAGING_OUT}/changelog.gz
  DEPENDS ${LUMORA_PACKAGING_OUT}/lumora.6 ${LUMORA_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(lumora_documents ALL DEPENDS ${LUMORA_PACKAGING_OUT}/lumora.6.gz ${LUMORA_PACKAGING_OUT}/changelog.gz)
install(FILES ${LUMORA_PACKAGING_OUT}/lumora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${LUMORA_PACKAGING_OUT}/changelog.gz DESTINATION ${LUMORA_DOC_DIR})

# The desktop's icons: the menu's at every size a desktop asks for and a scalable one, and the window's
# own (in the built data, which the window reads them from).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(LUMORA_ICON_FILES ${LUMORA_PACKAGING_OUT}/icons/hicolor/scalable/apps/${LUMORA_APP_ID}.svg)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND LUMORA_ICON_FILES ${LUMORA_PACKAGING_OUT}/icons/hicolor/${size}x${size}/apps/${LUMORA_APP_ID}.png)
  endforeach()
  set(LUMORA_WINDOW_ICON_FILES)
  foreach(size 16 32 48 64 128)
    list(APPEND LUMORA_WINDOW_ICON_FILES ${LUMORA_BUILT_DATA}/Resources/Icons/lumora-${size}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${LUMORA_ICON_FILES} ${LUMORA_WINDOW_ICON_FILES}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/desktop_icons.py ${LUMORA_APP_ID}
            ${LUMORA_PACKAGING_OUT}/icons
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/desktop_icons.py --window
            ${LUMORA_BUILT_DATA}/Resources/Icons
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/desktop_icons.py
    COMMENT "Drawing the desktop icons"
    VERBATIM)
  add_custom_target(lumora_icons ALL DEPENDS ${LUMORA_ICON_FILES} ${LUMORA_WINDOW_ICON_FILES})
  install(DIRECTORY ${LUMORA_PACKAGING_OUT}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
else()
  message(WARNING "python3 not found: the desktop icons are not drawn and not installed")
endif()
