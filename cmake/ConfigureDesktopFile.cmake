# cmake -DIN=template -DOUT=file -DMIME_FILE=list -DEXEC=program -P ConfigureDesktopFile.cmake
# Writes the launcher from its template: the program to start, and the MIME types it opens
# (one line, separated by ';', as `tolvane-cli --mime-types` prints them from the format table).
file(READ "${MIME_FILE}" TOLVANE_MIME_TYPES)
string(STRIP "${TOLVANE_MIME_TYPES}" TOLVANE_MIME_TYPES)
set(TOLVANE_EXEC "${EXEC}")
configure_file("${IN}" "${OUT}" @ONLY)
