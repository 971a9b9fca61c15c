# cmake -DSHARE=PREFIX/share -P RefreshDesktopCaches.cmake
# Brings the desktop's MIME, launcher and icon caches of a data folder up to date after files
# were installed into it or removed from it. Tools that are missing are passed over.
find_program(update_mime update-mime-database)
find_program(update_desktop update-desktop-database)
find_program(update_icons gtk-update-icon-cache)
if(update_mime AND EXISTS "${SHARE}/mime/packages")
  execute_process(COMMAND ${update_mime} "${SHARE}/mime" OUTPUT_QUIET ERROR_QUIET)
endif()
if(update_desktop AND EXISTS "${SHARE}/applications")
  execute_process(COMMAND ${update_desktop} "${SHARE}/applications" OUTPUT_QUIET ERROR_QUIET)
endif()
if(update_icons AND EXISTS "${SHARE}/icons/hicolor/index.theme")
  execute_process(COMMAND ${update_icons} -q -t "${SHARE}/icons/hicolor" OUTPUT_QUIET ERROR_QUIET)
endif()
