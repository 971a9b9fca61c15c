# Uninstalling and the Debian package.
#
# `cmake --build build --target uninstall` removes what `cmake --install build` put in place
# (from build/install_manifest.txt) and refreshes the desktop's caches.
# `cpack -G DEB` in the build folder makes tolvane_VERSION_ARCH.deb for /usr, its dependencies
# computed by dpkg-shlibdeps; Debian's own triggers refresh the caches when it is installed.
include(GNUInstallDirs)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)

# What Debian asks of every package: the licence and a compressed changelog in its doc folder.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(debian_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${debian_changelog}
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${CMAKE_BINARY_DIR}/packaging/changelog ${debian_changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(tolvane-package-docs ALL DEPENDS ${debian_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${debian_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane)

set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvane developers")
set(CPACK_PACKAGE_CONTACT "Tolvane developers <developers@tolvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch image processor: convert, resize, rename, stamp many images")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tolvane.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's window-system plugins, which Qt's own packages only recommend.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The wallpaper command asks the desktop through gsettings; stamps want a font to draw with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libglib2.0-bin, fonts-dejavu-core")
# The extended description; CPack puts the summary above it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tolvane collects image files into a task list and processes the whole list at
once: it converts them into any of 26 output formats, resizes, rotates or
mirrors them, renames them by a numbered pattern, stamps a date and time text
on them or blends a watermark in, one operation at a time or all in one pass.
It also packs images into a password-lockable package file and unpacks it.

The package holds the desktop program (tolvane) and the command-line tool
(tolvane-cli), which does the same work without a display.")
include(CPack)
