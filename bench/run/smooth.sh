#!/usr/bin/env bash
# smooth.sh [CORPUS] - prints a Markdown section on smooth reduction of the corpus' large
# JPEGs to 800x600: images/s of `tolvane-cli resize --filter smooth` (JPEG q75 out) against
# vipsthumbnail doing the same in the same run, with one thread and with all cores (and the
# nearest-neighbour resize for scale); then the mean absolute difference per channel of
# tolvane's result (written as PNG) to Pillow's LANCZOS on the full decode, for the JPEGs and
# for the same photos stored as PNG.
# Env: TOLVANE_BIN (required), BENCH_N [10], BENCH_RUNS [3], PYTHON [python3 with Pillow].
set -euo pipefail

CORPUS=${1:-/tmp/tolvane-corpus}
N=${BENCH_N:-10}
RUNS=${BENCH_RUNS:-3}
: "${TOLVANE_BIN:?set TOLVANE_BIN to tolvane-cli}"
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
pick_python PIL

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-smooth.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in"
ls "$CORPUS"/large/*.jpg | head -n "$N" | while read -r f; do ln "$f" "$WORK/in/" 2>/dev/null || cp "$f" "$WORK/in/"; done
cat "$WORK"/in/* > /dev/null

tolvane_run() { "$TOLVANE_BIN" resize --width 800 --height 600 --filter smooth -o "$WORK/out" --overwrite overwrite --quiet "$@" "$WORK"/in/*.jpg; }
nearest_run() { "$TOLVANE_BIN" resize --width 800 --height 600 -o "$WORK/out" --overwrite overwrite --quiet "$@" "$WORK"/in/*.jpg; }
vips_run() { vipsthumbnail "$WORK"/in/*.jpg --size '800x600!' -o "$WORK/out/%s.jpg[Q=75]"; }
vips_run1() { VIPS_CONCURRENCY=1 vipsthumbnail "$WORK"/in/*.jpg --size '800x600!' -o "$WORK/out/%s.jpg[Q=75]"; }

echo "## Smooth reduction: $N corpus JPEGs 4000x3000 -> 800x600, JPEG q75"
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M') UTC; load average at start: $(cut -d' ' -f1-3 /proc/loadavg); best of $RUNS runs."
echo
echo "| tool | threads | wall s | img/s |"
echo "|---|---|---:|---:|"
row "tolvane-cli resize --filter smooth" 1 "$(best_time tolvane_run --jobs 1)"
row "vipsthumbnail --size 800x600!" 1 "$(best_time vips_run1)"
row "tolvane-cli resize --filter smooth" default "$(best_time tolvane_run)"
row "vipsthumbnail --size 800x600!" default "$(best_time vips_run)"
row "tolvane-cli resize (nearest, for scale)" 1 "$(best_time nearest_run --jobs 1)"
row "tolvane-cli resize (nearest, for scale)" default "$(best_time nearest_run)"

# Quality: tolvane writes PNG (no second lossy step); Pillow resizes the full decode.
mkdir -p "$WORK/png" "$WORK/ours-jpg" "$WORK/ours-png"
"$PYTHON" - "$WORK/in" "$WORK/png" <<'PY'
import os, sys
from PIL import Image
for name in sorted(os.listdir(sys.argv[1])):
    Image.open(os.path.join(sys.argv[1], name)).convert('RGB').save(os.path.join(sys.argv[2], name[:-4] + '.png'), compress_level=1)
PY
"$TOLVANE_BIN" process --resize 800x600 --filter smooth --convert .png -o "$WORK/ours-jpg" --overwrite overwrite --quiet "$WORK"/in/*.jpg > /dev/null 2>&1
"$TOLVANE_BIN" process --resize 800x600 --filter smooth --convert .png -o "$WORK/ours-png" --overwrite overwrite --quiet "$WORK"/png/*.png > /dev/null 2>&1
echo
echo "Mean absolute difference per channel to Pillow's \`resize((800, 600), Image.LANCZOS)\` of the full decode (0-255 scale):"
echo
echo "| source | mean over the files | worst file | largest single difference |"
echo "|---|---:|---:|---:|"
"$PYTHON" - "$WORK" <<'PY'
import os, sys
from PIL import Image, ImageChops, ImageStat
work = sys.argv[1]
for label, src, ext, ours in (("JPEG (reduced DCT decode)", "in", ".jpg", "ours-jpg"), ("PNG (full read)", "png", ".png", "ours-png")):
    means, worst = [], 0
    for name in sorted(os.listdir(os.path.join(work, src))):
        ref = Image.open(os.path.join(work, src, name)).convert('RGB').resize((800, 600), Image.LANCZOS)
        got = Image.open(os.path.join(work, ours, name[:-len(ext)] + '.png')).convert('RGB')
        diff = ImageChops.difference(ref, got)
        means.append(sum(ImageStat.Stat(diff).mean) / 3)
        worst = max(worst, max(hi for lo, hi in diff.getextrema()))
    print("| %s | %.3f | %.3f | %d |" % (label, sum(means) / len(means), max(means), worst))
PY
