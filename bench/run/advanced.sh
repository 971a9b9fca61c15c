#!/usr/bin/env bash
# advanced.sh [CORPUS] - prints a Markdown section: the advanced pipeline (rotate 90,
# resize to 800x600 nearest, date stamp, watermark at weight 30, convert to PNG) by
# tolvane-cli process and by one ImageMagick mogrify doing the same chain, in both thread
# modes; then tolvane-cli's peak memory on 10 and on 1000 small files.
# Env: TOLVANE_BIN (required), BENCH_N [10], BENCH_RUNS [3].
set -euo pipefail

CORPUS=${1:-/tmp/tolvane-corpus}
N=${BENCH_N:-10}
RUNS=${BENCH_RUNS:-3}
: "${TOLVANE_BIN:?set TOLVANE_BIN to tolvane-cli}"
IM=mogrify-im6.q16
command -v magick >/dev/null 2>&1 && IM="magick mogrify"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-advanced.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/small"
ls "$CORPUS"/large/*.jpg | head -n "$N" | while read -r f; do ln "$f" "$WORK/in/" 2>/dev/null || cp "$f" "$WORK/in/"; done
cat "$WORK"/in/* > /dev/null

# Both tools draw the same text at the top left and blend the 400x200 watermark centred on
# the 800x600 result (200, 200) at weight 30 of 255.
DATE=2026-12-11; TIME=12:00:00
tolvane_chain() {  # [--jobs N] OUT
  local out=${*: -1}
  set -- "${@:1:$#-1}"
  "$TOLVANE_BIN" process --rotate 90 --resize 800x600 --stamp-date "$DATE" --stamp-time "$TIME" \
    --watermark "$CORPUS/watermark.bmp" --watermark-weight 30 --convert .png \
    -o "$out" --overwrite overwrite --quiet "$@" "$WORK"/in/*.jpg > /dev/null
}
im_chain() {  # OUT
  (cd "$WORK/in" && $IM -path "$1" -format png -rotate 90 -filter point -resize '800x600!' \
    -fill red -pointsize 16 -annotate +0+12 "$DATE     $TIME" \
    -draw "image Over 200,200 0,0 '$CORPUS/watermark-a30.png'" ./*.jpg)
}

export -f tolvane_chain im_chain
export TOLVANE_BIN CORPUS WORK DATE TIME IM

# best_of CMD... : prints "seconds peak_kib" of the fastest of RUNS runs, fresh output each run
best_of() {
  local best="" rss="" i t m
  for ((i = 0; i < RUNS; i++)); do
    rm -rf "$WORK/out"; mkdir "$WORK/out"
    /usr/bin/time -f "%e %M" -o "$WORK/time" bash -c '"$@"' _ "$@" "$WORK/out" > /dev/null 2>&1 || true
    read -r t m < <(tail -n 1 "$WORK/time")
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; rss=$m; fi
  done
  echo "$best $rss"
}
row() {  # TOOL THREADS SECONDS KIB
  awk -v tool="$1" -v th="$2" -v s="$3" -v k="$4" -v n="$N" \
    'BEGIN { printf "| %s | %s | %d | %.3f | %.2f | %d |\n", tool, th, n, s, n / s, k / 1024 }'
}

echo "## Advanced pipeline: rotate 90 + resize 800x600 + stamp + watermark + convert to PNG"
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC'); load average at start: $(cut -d' ' -f1-3 /proc/loadavg); best of $RUNS runs."
echo
echo "| tool | threads | files | wall s | img/s | peak RSS MiB |"
echo "|---|---|---:|---:|---:|---:|"
read -r s k < <(best_of tolvane_chain --jobs 1); row "tolvane-cli process" 1 "$s" "$k"
read -r s k < <(best_of tolvane_chain); row "tolvane-cli process" default "$s" "$k"
export MAGICK_THREAD_LIMIT=1
read -r s k < <(best_of im_chain); row "ImageMagick mogrify (same chain)" 1 "$s" "$k"
unset MAGICK_THREAD_LIMIT
read -r s k < <(best_of im_chain); row "ImageMagick mogrify (same chain)" default "$s" "$k"

echo
echo "## Memory on long lists: tolvane-cli convert --format .jpg of small files"
echo
echo "| files | wall s | peak RSS MiB |"
echo "|---:|---:|---:|"
small=("$CORPUS"/mixed/*)
for count in ${BENCH_MEMORY_COUNTS:-10 1000}; do
  rm -rf "$WORK/small"; mkdir "$WORK/small"
  for ((i = 0; i < count; i++)); do
    f=${small[(i * 7) % ${#small[@]}]}  # a stride through the set, so 10 files mix PNG and BMP too
    ln "$f" "$WORK/small/$i-${f##*/}" 2>/dev/null || cp "$f" "$WORK/small/$i-${f##*/}"
  done
  rm -rf "$WORK/out"; mkdir "$WORK/out"
  /usr/bin/time -f "%e %M" -o "$WORK/time" "$TOLVANE_BIN" convert --format .jpg -o "$WORK/out" \
    --overwrite overwrite --quiet "$WORK"/small/* > /dev/null 2>&1
  read -r t m < <(tail -n 1 "$WORK/time")
  awk -v c="$count" -v t="$t" -v m="$m" 'BEGIN { printf "| %d | %.2f | %d |\n", c, t, m / 1024 }'
done
