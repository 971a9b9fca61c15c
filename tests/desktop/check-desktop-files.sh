#!/usr/bin/env bash
# check-desktop-files.sh DESKTOP_FOLDER TOLVANE_CLI LAUNCHER
# Validates the launcher (as built, with its list of the types the program reads) and the
# AppStream file, and checks that the package type is known by its extension and, without
# one, by its content, while other compound files are not.
set -euo pipefail
desktop="$1"
cli="$2"
launcher="$3"
id=org.tolvane.Tolvane
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$launcher"
types="$(sed -n 's/^MimeType=application\/x-tolvane-package;\(.*\);$/\1/p' "$launcher")"
if [ "$types" != "$("$cli" --mime-types)" ] || [ -z "$types" ]; then
  echo "the launcher's MIME types ($types) are not those the program reads"
  exit 1
fi
appstreamcli validate --no-net --strict "$desktop/$id.metainfo.xml"

for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/$id mimetypes/application-x-tolvane-package; do
    test -s "$desktop/icons/hicolor/${size}x$size/$icon.png" || { echo "missing ${size}x$size/$icon.png"; exit 1; }
  done
done

mkdir -p "$work/share/mime/packages" "$work/home" "$work/images"
cp "$desktop/$id.mime.xml" "$work/share/mime/packages/$id.xml"
update-mime-database "$work/share/mime" >/dev/null 2>&1
gm convert -size 64x48 xc:orange "$work/images/a.jpg"
"$cli" pack "$work/images" "$work/p.orb" >/dev/null
cp "$work/p.orb" "$work/no-extension"
# The same compound file without the package's password stream is some other compound file.
python3 - "$work/p.orb" "$work/other-compound-file" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
name = "PassWordValue".encode("utf-16-le")
at = data.find(name)
assert at > 0
data[at:at + 2] = b"Q\0"
open(sys.argv[2], "wb").write(data)
PY

type_of() {
  XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/share:/usr/share" \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
status=0
expect() {
  local got
  got="$(type_of "$work/$1")"
  if [ "$got" != "$2" ]; then
    echo "$1: $got, expected $2"
    status=1
  fi
}
expect p.orb application/x-tolvane-package
expect no-extension application/x-tolvane-package
expect other-compound-file application/x-ole-storage
exit $status
