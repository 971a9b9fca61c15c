#!/usr/bin/env bash
# thumbs.sh [CORPUS] - prints a Markdown section on the folder browser's thumbnails:
# 1. the main window on a folder of BENCH_FOLDER_N photos (hard links to the corpus' large
#    JPEGs, so each is a path of its own), with and without embedded pictures: time until the
#    tiles are listed and until the first screen of pictures is shown, a jump to the end, and
#    peak resident memory (bench_gui_responsiveness, offscreen);
# 2. BENCH_PHOTOS_N 12-MP photos thumbnailed to 102x70, files per second: ours (reduced
#    decode alone, and as the browser does it, on photos with and without a camera's embedded
#    picture), against vipsthumbnail (one process over all files) and the desktop's
#    gdk-pixbuf-thumbnailer (one process per file, as a file manager runs it, both cores).
# Env: BUILD (a build tree configured with -DTOLVANE_BENCH=ON; default build), BENCH_FOLDER_N
# [10000], BENCH_PHOTOS_N [500].
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
CORPUS=${1:-/tmp/tolvane-corpus}
BUILD=${BUILD:-$REPO/build}
FOLDER_N=${BENCH_FOLDER_N:-10000}
PHOTOS_N=${BENCH_PHOTOS_N:-500}
GUI_BENCH=$BUILD/bench/gui/bench_gui_responsiveness
THUMB_BENCH=$BUILD/bench/thumbnails/bench_thumbnails
for tool in "$GUI_BENCH" "$THUMB_BENCH"; do
  [[ -x $tool ]] || { echo "no $tool (configure $BUILD with -DTOLVANE_BENCH=ON and build it)" >&2; exit 1; }
done
mapfile -t SOURCES < <(ls "$CORPUS"/large/*.jpg)
[[ ${#SOURCES[@]} -gt 0 ]] || { echo "no large JPEGs in $CORPUS/large" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-thumbs.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# Links N paths in folder $1 to the photos given after it, in turn (a copy across file
# systems); one process, as thousands of forks would take minutes on a loaded machine.
fill() {
  python3 - "$@" <<'PY'
import os, shutil, sys
folder, n, photos = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
os.makedirs(folder, exist_ok=True)
for i in range(n):
    target = os.path.join(folder, 'IMG_%05d.jpg' % i)
    try:
        os.link(photos[i % len(photos)], target)
    except OSError:
        shutil.copyfile(photos[i % len(photos)], target)
PY
}

# The corpus photos again with a 160x120 picture embedded, as cameras write them.
mkdir -p "$WORK/camera"
for f in "${SOURCES[@]}"; do
  name=$(basename "$f")
  cp "$f" "$WORK/camera/$name"
  vipsthumbnail "$f" --size 160x120 -o "$WORK/camera/small-%s.jpg[Q=85]"
  exiftool -q -n "-ThumbnailImage<=$WORK/camera/small-${name%.jpg}.jpg" -overwrite_original "$WORK/camera/$name"
  rm "$WORK/camera/small-${name%.jpg}.jpg"
done

echo "## Thumbnail view and thumbnails per second (bench/run/thumbs.sh)"
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M') UTC on $(nproc) cores; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(other engineers' builds share the machine: read the figures as indications)."
echo

for kind in plain camera; do
  if [[ $kind == plain ]]; then
    fill "$WORK/folder" "$FOLDER_N" "${SOURCES[@]}"
    echo "Main window, a folder of $FOLDER_N 12-MP JPEGs without embedded pictures, 1280x900, offscreen:"
  else
    fill "$WORK/folder" "$FOLDER_N" "$WORK"/camera/*.jpg
    echo "The same with a camera's 160x120 picture embedded in each:"
  fi
  echo
  echo '```'
  QT_QPA_PLATFORM=offscreen "$GUI_BENCH" "$WORK/folder" | grep -v "Add All"
  echo '```'
  echo
  rm -rf "$WORK/folder"
done

fill "$WORK/plain" "$PHOTOS_N" "${SOURCES[@]}"
fill "$WORK/embedded" "$PHOTOS_N" "$WORK"/camera/*.jpg
cat "$WORK"/plain/* "$WORK"/embedded/* > /dev/null
echo "$PHOTOS_N 12-MP JPEGs to 102x70 (files per second, all cores):"
echo
echo '```'
echo "without embedded pictures:"
"$THUMB_BENCH" "$WORK"/plain/*.jpg
echo "with a camera's 160x120 picture embedded:"
"$THUMB_BENCH" "$WORK"/embedded/*.jpg | grep -v "reduced decode"
rate() { awk -v n="$PHOTOS_N" -v ms="$2" -v what="$1" 'BEGIN { printf "%-34s %5d files  %7.3f s  %8.1f files/s\n", what, n, ms / 1000, n / (ms / 1000) }'; }
timed() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
mkdir -p "$WORK/out"
rate "vipsthumbnail --size 102x70" "$(timed vipsthumbnail "$WORK"/plain/*.jpg --size 102x70 -o "$WORK/out/%s.png")"
rate "vipsthumbnail, embedded pictures" "$(timed vipsthumbnail "$WORK"/embedded/*.jpg --size 102x70 -o "$WORK/out/%s.png")"
if command -v gdk-pixbuf-thumbnailer > /dev/null; then
  desktop() { find "$1" -name '*.jpg' -print0 | xargs -0 -P "$(nproc)" -I{} gdk-pixbuf-thumbnailer -s 128 {} {}.png; }
  rate "gdk-pixbuf-thumbnailer -s 128" "$(timed desktop "$WORK/plain")"
  rate "gdk-pixbuf-thumbnailer, embedded" "$(timed desktop "$WORK/embedded")"
fi
echo '```'
