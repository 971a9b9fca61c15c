# cmake -DROOT=<folder> -P CoreUsesNoWidgets.cmake
# Fails, naming file and line, when a source under ROOT includes a QtWidgets header. The
# Qt include root is on every target's path, so <QtWidgets/...> would otherwise compile in
# the core; <QWidget> alone would not resolve there anyway.
file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.cpp")
get_filename_component(repo "${ROOT}/../.." ABSOLUTE)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][Qq][Tt][Ww][Ii][Dd][Gg][Ee][Tt][Ss]")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${repo}" "${source}")
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The core library must not use widgets; these files include QtWidgets:${found}")
endif()
