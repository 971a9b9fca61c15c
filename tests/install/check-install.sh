#!/usr/bin/env bash
# check-install.sh BUILD_DIR WINDOW_CHECK
# Installs the build as root into a root-owned prefix and into an ordinary user's ~/.local, and
# uses both as that user: the command-line tool converts a file, the windows (driven by
# WINDOW_CHECK, copied beside the installed programs) run and keep their settings in the
# user's folders, the launcher names the installed program and the formats it reads. Then
# uninstalls both and checks that nothing of them is left. Exits 77 (skipped) unless root.
set -euo pipefail
build="$1"
window_check="$2"
id=org.tolvane.Tolvane
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing into a root-owned prefix and becoming another user need root"
  exit 77
fi
user=nobody
group="$(id -gn "$user")"
work="$(mktemp -d /tmp/tolvane-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
home="$work/home"
mkdir -p "$home" "$work/in"
chown "$user:$group" "$home"
gm convert -size 64x48 xc:orange "$work/in/photo.png"
chmod -R a+rX "$work/in"

fail() {
  echo "FAILED: $*"
  exit 1
}
# Runs a command as the ordinary user with a clean environment and the user's own folders
# (keeping a sanitizer build's options, so that its reports read as in the other tests).
sanitizer_options=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  [ -z "${!name:-}" ] || sanitizer_options+=("$name=${!name}")
done
as_user() {
  setpriv --reuid="$user" --regid="$group" --clear-groups \
    env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen TMPDIR="$home" "${sanitizer_options[@]}" "$@"
}

check_prefix() {
  local prefix="$1"
  echo "== $prefix"
  # The command-line tool, started by its path (the prefix's bin is not on PATH).
  as_user "$prefix/bin/tolvane-cli" --version | grep -q '^tolvane-cli ' || fail "tolvane-cli --version"
  as_user "$prefix/bin/tolvane-cli" --help | grep -qF "Settings file: $home/.config/tolvane/Option.ini" ||
    fail "tolvane-cli --help does not name the user's settings file"
  as_user "$prefix/bin/tolvane-cli" convert --format .jpg -o "$home/out" --quiet "$work/in/photo.png" >/dev/null
  [ -s "$home/out/photo.jpg" ] || fail "no output from the installed tolvane-cli"
  as_user "$prefix/bin/tolvane" --version | grep -q '^tolvane ' || fail "tolvane --version"
  # Without a display the program says so in one line instead of aborting.
  local said
  if said="$(setpriv --reuid="$user" --regid="$group" --clear-groups env -i HOME="$home" "$prefix/bin/tolvane" 2>&1)"; then
    fail "tolvane started without a display"
  fi
  [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || fail "without a display: $said"

  # The launcher starts the installed program by its path and offers it for what it reads.
  local desktop="$prefix/share/applications/$id.desktop"
  desktop-file-validate "$desktop"
  grep -qxF "Exec=$prefix/bin/tolvane %F" "$desktop" || fail "Exec of $desktop"
  grep -qxF "TryExec=$prefix/bin/tolvane" "$desktop" || fail "TryExec of $desktop"
  local types
  types="$(sed -n 's/^MimeType=application\/x-tolvane-package;\(.*\);$/\1/p' "$desktop")"
  [ "$types" = "$("$prefix/bin/tolvane-cli" --mime-types)" ] || fail "MimeType of $desktop: $types"
  grep -qx 'image/jpeg' <(tr ';' '\n' <<<"$types") || fail "image/jpeg missing from $desktop"

  # The windows, as the user, from the prefix's bin; a skin lies in the program folder too.
  mkdir -p "$prefix/bin/Skins"
  echo 'QWidget { color: #0a0b0c; }' >"$prefix/bin/Skins/Portable.mskn"
  install -m 755 "$window_check" "$prefix/bin/"
  as_user "$prefix/bin/$(basename "$window_check")" --gtest_brief=1
  [ -f "$home/.config/tolvane/Option.ini" ] || fail "the user's Option.ini was not written"
  [ ! -e "$prefix/bin/Option.ini" ] || fail "Option.ini written beside the program"
  rm -rf "$prefix/bin/Skins" "$prefix/bin/$(basename "$window_check")"
  rm -rf "$home/.config" "$home/out"
}

uninstall_and_check() {
  local prefix="$1"
  cmake --build "$build" --target uninstall >/dev/null
  # What is left may only be the desktop's caches of the folder, brought up to date without us,
  # and the journals of the user's runs (their data, as their settings are).
  local left
  left="$(find "$prefix" \( -type f -o -type l \) ! -path '*/share/mime/*' ! -name mimeinfo.cache \
    ! -name icon-theme.cache ! -path '*/share/tolvane/journals/*')"
  [ ! -e "$prefix/share/mime/packages/$id.xml" ] || fail "the package type is still installed"
  [ -z "$left" ] || fail "left after uninstall: $left"
}

# A system-wide install: root owns every folder of the prefix.
cmake --install "$build" --prefix "$work/usr" >/dev/null
[ "$(stat -c %U "$work/usr/bin")" = root ] || fail "the prefix is not root's"
check_prefix "$work/usr"
uninstall_and_check "$work/usr"

# An install into the user's ~/.local (made as root here, then given to the user).
cmake --install "$build" --prefix "$home/.local" >/dev/null
chown -R "$user:$group" "$home/.local"
check_prefix "$home/.local"
[ -z "$(find "$home/.local/bin" -name '*.ini')" ] || fail "a settings file in ~/.local/bin"
uninstall_and_check "$home/.local"
echo "installed for every user: passed"
