#!/usr/bin/env bash
# photo.sh [CORPUS] - prints a Markdown section on two photo features over the corpus' large
# JPEGs (4000x3000, q90, 4:2:0):
#  - the lossless quarter turn (`tolvane-cli rotate --angle 90 --anticlockwise`, exact for a
#    width that is a whole number of blocks) against `jpegtran -rotate 270 -perfect` and
#    against our own decode-turn-encode path, with the decoded pixels of our output compared
#    with jpegtran's;
#  - what keeping a photo's metadata costs: the same re-encode (`convert --format .jpg`) and
#    the same lossless turn of copies carrying a camera's EXIF with its thumbnail, XMP, IPTC
#    and an sRGB profile, with the metadata kept and with --strip.
# Env: TOLVANE_BIN (required), BENCH_N [10], BENCH_RUNS [5], PYTHON [python3 with Pillow].
set -euo pipefail

CORPUS=${1:-/tmp/tolvane-corpus}
N=${BENCH_N:-10}
RUNS=${BENCH_RUNS:-5}
: "${TOLVANE_BIN:?set TOLVANE_BIN to tolvane-cli}"
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pick_python PIL.ImageCms
JOBS=$(nproc)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-photo.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/tagged"
ls "$CORPUS"/large/*.jpg | head -n "$N" | while read -r f; do cp "$f" "$WORK/in/"; done

# Camera-like metadata on copies: EXIF (with a 160x120 thumbnail), XMP, IPTC, an sRGB profile.
"$PYTHON" - "$WORK" <<'PY'
import sys
from PIL import Image, ImageCms
work = sys.argv[1]
open(work + "/srgb.icc", "wb").write(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
Image.new("RGB", (160, 120), (90, 120, 150)).save(work + "/thumb.jpg", quality=75)
PY
cp "$WORK"/in/*.jpg "$WORK/tagged/"
exiftool -q -overwrite_original -Make="Harbour Optics" -Model="HO-1" -DateTimeOriginal="2026:06:01 10:00:00" \
  -ExposureTime=0.004 -FNumber=5.6 -ISO=200 -FocalLength=35 -ExifImageWidth=4000 -ExifImageHeight=3000 \
  -XMP-dc:Subject=harbour -XMP-xmp:Rating=4 -IPTC:Keywords=harbour -IPTC:City=Portmoor \
  "-ThumbnailImage<=$WORK/thumb.jpg" "-ICC_Profile<=$WORK/srgb.icc" "$WORK"/tagged/*.jpg
cat "$WORK"/in/* "$WORK"/tagged/* > /dev/null

turn() { local dir=$1; shift; "$TOLVANE_BIN" rotate --angle 90 --anticlockwise -o "$WORK/out" --overwrite overwrite --quiet "$@" "$WORK/$dir"/*.jpg; }
reencode() { local dir=$1; shift; "$TOLVANE_BIN" convert --format .jpg -o "$WORK/out" --overwrite overwrite --quiet "$@" "$WORK/$dir"/*.jpg; }
jpegtran1() { for f in "$WORK"/in/*.jpg; do jpegtran -rotate 270 -perfect -copy none -outfile "$WORK/out/${f##*/}" "$f"; done; }
jpegtranN() { ls "$WORK"/in/*.jpg | xargs -P "$JOBS" -I{} sh -c 'jpegtran -rotate 270 -perfect -copy none -outfile "$1/out/$(basename "$2")" "$2"' _ "$WORK" {}; }

echo "## Photo features: lossless quarter turns and kept metadata ($N corpus JPEGs 4000x3000 q90)"
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M') UTC; load average at start: $(cut -d' ' -f1-3 /proc/loadavg); best of $RUNS runs."
echo
echo "| what | threads | wall s | img/s |"
echo "|---|---|---:|---:|"
row "tolvane-cli rotate 90 anticlockwise (lossless)" 1 "$(best_time turn in --jobs 1 --strip)"
row "jpegtran -rotate 270 -perfect (per file)" 1 "$(best_time jpegtran1)"
row "tolvane-cli rotate, --no-lossless-turns (decode, turn, encode q75)" 1 "$(best_time turn in --jobs 1 --strip --no-lossless-turns)"
row "tolvane-cli rotate 90 anticlockwise (lossless)" "$JOBS" "$(best_time turn in --strip)"
row "jpegtran -rotate 270 -perfect (xargs -P $JOBS)" "$JOBS" "$(best_time jpegtranN)"
row "tolvane-cli rotate, --no-lossless-turns (decode, turn, encode q75)" "$JOBS" "$(best_time turn in --strip --no-lossless-turns)"

# The decoded pixels of our lossless turn against jpegtran's.
mkdir -p "$WORK/ours" "$WORK/theirs"
"$TOLVANE_BIN" rotate --angle 90 --anticlockwise -o "$WORK/ours" --overwrite overwrite --quiet "$WORK"/in/*.jpg > /dev/null
same=0
for f in "$WORK"/in/*.jpg; do
  name=${f##*/}
  jpegtran -rotate 270 -perfect -copy none -outfile "$WORK/theirs/$name" "$f"
  if [ "$(djpeg -pnm "$WORK/ours/$name" | md5sum)" = "$(djpeg -pnm "$WORK/theirs/$name" | md5sum)" ]; then same=$((same + 1)); fi
done
echo
echo "Decoded pixels of the lossless turn identical to jpegtran's: $same of $N files."

echo
echo "Keeping the metadata (EXIF with a thumbnail, XMP, IPTC, an sRGB profile) against --strip, same tagged files:"
echo
echo "| what | threads | --strip s | kept s | cost |"
echo "|---|---|---:|---:|---:|"
cost() {
  local label=$1 mode=$2; shift 2
  local strip kept
  strip=$(best_time "$@" --strip)
  kept=$(best_time "$@")
  awk -v l="$label" -v m="$mode" -v s="$strip" -v k="$kept" 'BEGIN { printf "| %s | %s | %.3f | %.3f | %+.1f %% |\n", l, m, s / 1000, k / 1000, (k - s) * 100 / s }'
}
cost "convert --format .jpg (re-encode q75)" 1 reencode tagged --jobs 1
cost "convert --format .jpg (re-encode q75)" "$JOBS" reencode tagged
cost "rotate 90 anticlockwise (lossless)" 1 turn tagged --jobs 1
cost "rotate 90 anticlockwise (lossless)" "$JOBS" turn tagged
