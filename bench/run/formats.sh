#!/usr/bin/env bash
# formats.sh [CORPUS] - prints a Markdown section on the newer formats over the corpus' large
# JPEGs (4000x3000, q90): JPEG to WebP, AVIF and JPEG XL, and HEIC to JPEG, each by
# tolvane-cli, ImageMagick (one process for the batch, its own threads) and libvips (one
# process per file, xargs over the cores), with the same quality settings, all cores.
# Output sizes are listed beside the times, since an encoder can be fast by doing less.
# Env: TOLVANE_BIN (required), BENCH_N [6], BENCH_RUNS [3].
set -euo pipefail

CORPUS=${1:-/tmp/tolvane-corpus}
N=${BENCH_N:-6}
RUNS=${BENCH_RUNS:-3}
: "${TOLVANE_BIN:?set TOLVANE_BIN to tolvane-cli}"
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
JOBS=$(nproc)
IM=$(command -v convert-im6.q16 || command -v convert)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-formats.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/heic"
ls "$CORPUS"/large/*.jpg | head -n "$N" | while read -r f; do cp "$f" "$WORK/in/"; done
for f in "$WORK"/in/*.jpg; do heif-enc -q 50 -o "$WORK/heic/$(basename "${f%.jpg}").heic" "$f" >/dev/null; done
cat "$WORK"/in/* "$WORK"/heic/* > /dev/null

tolvane() { local dir=$1 ext=$2; shift 2; "$TOLVANE_BIN" convert --format "$ext" -o "$WORK/out" --overwrite overwrite --quiet --strip "$@" "$WORK/$dir"/*; }
magick() { local dir=$1 ext=$2; shift 2; "$IM" "$WORK/$dir"/* "$@" -set filename:f '%t' "$WORK/out/%[filename:f]$ext"; }
# vips has no batch mode: one process per file, as many at once as there are cores.
vipsN() {
  local dir=$1 ext=$2 options=$3
  ls "$WORK/$dir"/* | xargs -P "$JOBS" -I{} sh -c 'b=$(basename "$1"); vips copy "$1" "$2/out/${b%.*}$3$4"' _ {} "$WORK" "$ext" "$options"
}
# Best time, then the total size of what the last run wrote, in MB.
measure() {
  local ms; ms=$(best_time "$@")
  local mb; mb=$(du -sb "$WORK/out" | awk '{ printf "%.1f", $1 / 1e6 }')
  echo "$ms $mb"
}
line() { # label, "ms mb"
  set -- "$1" $2
  awk -v tool="$1" -v ms="$2" -v mb="$3" -v n="$N" -v jobs="$JOBS" \
    'BEGIN { printf "| %s | %s | %.3f | %.2f | %s |\n", tool, jobs, ms / 1000, n / (ms / 1000), mb }'
}

echo "## Newer formats against the peers ($N corpus JPEGs 4000x3000 q90, all cores)"
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M') UTC; load average at start: $(cut -d' ' -f1-3 /proc/loadavg); best of $RUNS runs; metadata stripped everywhere."
echo
echo "| what | threads | wall s | img/s | output MB |"
echo "|---|---|---:|---:|---:|"
line "JPEG to WebP q80: tolvane-cli" "$(measure tolvane in webp --webp-quality 80)"
line "JPEG to WebP q80: ImageMagick" "$(measure magick in .webp -strip -quality 80)"
line "JPEG to WebP q80: vips copy" "$(measure vipsN in .webp '[Q=80,strip]')"
line "JPEG to AVIF q60: tolvane-cli (speed 6)" "$(measure tolvane in avif --avif-quality 60 --avif-speed 6)"
line "JPEG to AVIF q60: ImageMagick (libheif)" "$(measure magick in .avif -strip -quality 60)"
line "JPEG to AVIF q60: vips copy (libheif)" "$(measure vipsN in .avif '[Q=60,strip]')"
line "JPEG to JPEG XL q90: tolvane-cli" "$(measure tolvane in jxl --jxl-quality 90)"
line "JPEG to JPEG XL q90: vips copy" "$(measure vipsN in .jxl '[Q=90,strip]')"
line "HEIC to JPEG q75: tolvane-cli" "$(measure tolvane heic jpg --quality 75)"
line "HEIC to JPEG q75: ImageMagick" "$(measure magick heic .jpg -strip -quality 75)"
line "HEIC to JPEG q75: vips copy" "$(measure vipsN heic .jpg '[Q=75,strip]')"
echo
echo "Run with \`TOLVANE_BIN=build/src/cli/tolvane-cli bash bench/run/formats.sh /tmp/tolvane-corpus\`."
echo "ImageMagick here has no JPEG XL writer, so that row has two tools."
