# Installs the program as a desktop application (cmake --install, DESTDIR
# respected) and describes its Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(TAVO_APP_ID io.github.tavophoto.TAVOPhoto)
set(TAVO_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(TAVO_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/data)
# The date of the release the project version names.
set(TAVO_RELEASE_DATE 2026-12-16)

# The icon is drawn by the program's own code; a small tool renders it at the
# theme's sizes when the program is built, so the menu and the window agree.
add_executable(tavo_export_icon tools/ExportIcon.cpp)
target_link_libraries(tavo_export_icon PRIVATE tavo_ui)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${TAVO_GENERATED}/icons/${size}x${size}/apps/${TAVO_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:tavo_export_icon> ${TAVO_GENERATED}/icons ${TAVO_APP_ID}
  DEPENDS tavo_export_icon
  COMMENT "Drawing the application icon")

configure_file(${TAVO_DATA}/TAVOPhoto.desktop.in ${TAVO_GENERATED}/${TAVO_APP_ID}.desktop @ONLY)
configure_file(${TAVO_DATA}/TAVOPhoto.metainfo.xml.in ${TAVO_GENERATED}/${TAVO_APP_ID}.metainfo.xml @ONLY)
configure_file(${TAVO_DATA}/TAVOPhoto.1.in ${TAVO_GENERATED}/TAVOPhoto.1 @ONLY)
configure_file(${TAVO_DATA}/changelog.in ${TAVO_GENERATED}/changelog @ONLY)

# Debian wants manual pages and changelogs compressed, reproducibly (-n).
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${TAVO_GENERATED}/TAVOPhoto.1.gz ${TAVO_GENERATED}/changelog.gz
  COMMAND ${GZIP} -9nc ${TAVO_GENERATED}/TAVOPhoto.1 > ${TAVO_GENERATED}/TAVOPhoto.1.gz
  COMMAND ${GZIP} -9nc ${TAVO_GENERATED}/changelog > ${TAVO_GENERATED}/changelog.gz
  DEPENDS ${TAVO_GENERATED}/TAVOPhoto.1 ${TAVO_GENERATED}/changelog)
add_custom_target(tavo_desktop_files ALL
  DEPENDS ${icon_files} ${TAVO_GENERATED}/TAVOPhoto.1.gz ${TAVO_GENERATED}/changelog.gz)
# What is installed is made with the program: `cmake --install` after a build
# of the program alone (scripts/run) finds the icons and the manual page.
add_dependencies(TAVOPhoto tavo_desktop_files)

install(TARGETS TAVOPhoto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAVO_GENERATED}/${TAVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVO_GENERATED}/${TAVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS icon_sizes)
  install(FILES ${TAVO_GENERATED}/icons/${size}x${size}/apps/${TAVO_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${TAVO_GENERATED}/TAVOPhoto.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Under the package's name, where Debian looks for them.
install(FILES ${TAVO_GENERATED}/changelog.gz ${TAVO_DATA}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavophoto)

# The Debian package: its dependencies come from dpkg-shlibdeps on the
# installed executable, its version from the project.
# scripts/package builds what is installed; packaging must not build the
# tests and benchmarks too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavophoto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAVO Photo Viewer")
set(CPACK_PACKAGE_CONTACT "TAVO Photo maintainers <maintainers@users.noreply.c-seed-56710545.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo browser with a Traditional Chinese interface")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "TAVO Photo Viewer shows the JPEG and BMP pictures of a folder as a page of
thumbnails, views one picture fitted or at actual size, turns it a quarter
turn without changing the file, and gathers a selection from many folders to
copy into one folder under numbered names.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Two needs no linked library names: the web engine's helper process
# (QtWebEngineProcess) and, for the Chinese texts, a CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin")
# Qt's own translations: its dialogs and standard buttons in the user's
# language; on a Wayland desktop the program does not start without Qt's
# Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# An installed program keeps its settings in the user's configuration folder,
# never beside itself: it knows itself installed by the binary folders it is
# installed into, this build's and the package's, and by its desktop entry
# installed beside them (any prefix, a DESTDIR too).
file(RELATIVE_PATH TAVO_INSTALLED_ENTRY ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/applications/${TAVO_APP_ID}.desktop)
set_property(SOURCE src/core/settings/SettingsFile.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TAVO_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}"
  TAVO_PACKAGE_BINDIR="${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
  TAVO_INSTALLED_ENTRY="${TAVO_INSTALLED_ENTRY}")

# The installed files validate and the installed program runs (scripts/test).
if(TAVO_BUILD_TESTS)
  enable_testing()
  add_test(NAME install_checks
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-install ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
endif()
