#!/usr/bin/env bash
# Times the peers' whole commands on the operations ops_bench measures, on the same size
# of picture (4000 x 3000, 24-bit, uncompressed PPM in and out), and each tool's plain
# read-and-write of that file, so that the cost of the operation alone can be estimated
# as (command - copy). Needs hyperfine; tools that are missing are skipped.
#
#   bench/ops/peers.sh [RUNS]        results: $WORK/peers.json and a table on stdout
#   TOLVANE_CLI=path/to/tolvane-cli bench/ops/peers.sh    also times our own whole commands
set -euo pipefail
RUNS=${1:-5}
WORK=${WORK:-${TMPDIR:-/tmp}/tolvane-ops-bench}
mkdir -p "$WORK"
cd "$WORK"
IM=convert-im6.q16
COMPOSITE=composite-im6.q16
[ -f in.ppm ] || gm convert -size 3000x4000 gradient:'#204080-#f0c010' -rotate 90 -fill '#c83232' \
  -draw 'rectangle 1000,700 3000,2300' in.ppm
[ -f wm.ppm ] || gm convert in.ppm -flip wm.ppm

commands=()
add() { commands+=(-n "$1" "$2"); }
have() { command -v "$1" >/dev/null 2>&1; }

TEXT="text 10,20 '2009-05-01     10:30:00'"
if [ -n "${TOLVANE_CLI:-}" ]; then
  T="$TOLVANE_CLI"
  R="--quiet --overwrite overwrite --jobs 1 -o ours"
  mkdir -p ours
  add "ours copy" "$T convert --format .ppm $R in.ppm"
  add "ours resize 50%" "$T resize --percent 50 $R in.ppm"
  add "ours resize 125%" "$T resize --percent 125 $R in.ppm"
  add "ours rotate 90" "$T rotate --angle 90 $R in.ppm"
  add "ours rotate 180" "$T rotate --angle 180 $R in.ppm"
  add "ours rotate 33" "$T rotate --angle 33 $R in.ppm"
  add "ours flop" "$T mirror --horizontal $R in.ppm"
  add "ours flip" "$T mirror --vertical $R in.ppm"
  add "ours draw text" "$T stamp --date 2009-05-01 --time 10:30:00 --font 'DejaVu Sans' --x 10 --y 20 $R in.ppm"
  add "ours dissolve" "$T watermark --file wm.ppm --weight 30 --x 0 --y 0 $R in.ppm"
fi
if have $IM; then
  add "im copy" "$IM in.ppm out.ppm"
  add "im resize 50%" "$IM in.ppm -filter point -resize 50% out.ppm"
  add "im resize 125%" "$IM in.ppm -filter point -resize 125% out.ppm"
  add "im rotate 90" "$IM in.ppm -rotate 90 out.ppm"
  add "im rotate 180" "$IM in.ppm -rotate 180 out.ppm"
  add "im rotate 33" "$IM in.ppm -background '#f0f0f0' -rotate 33 out.ppm"
  add "im flop" "$IM in.ppm -flop out.ppm"
  add "im flip" "$IM in.ppm -flip out.ppm"
  add "im draw text" "$IM in.ppm -font DejaVu-Sans -pointsize 12 -fill red -draw \"$TEXT\" out.ppm"
  add "im dissolve" "$COMPOSITE -dissolve 12 wm.ppm in.ppm out.ppm"
  add "im thumbnail" "$IM in.ppm -resize 63x63 out.ppm"
fi
if have gm; then
  add "gm copy" "gm convert in.ppm out.ppm"
  add "gm resize 50%" "gm convert in.ppm -filter point -resize 50% out.ppm"
  add "gm resize 125%" "gm convert in.ppm -filter point -resize 125% out.ppm"
  add "gm rotate 90" "gm convert in.ppm -rotate 90 out.ppm"
  add "gm rotate 180" "gm convert in.ppm -rotate 180 out.ppm"
  add "gm rotate 33" "gm convert in.ppm -background '#f0f0f0' -rotate 33 out.ppm"
  add "gm flop" "gm convert in.ppm -flop out.ppm"
  add "gm flip" "gm convert in.ppm -flip out.ppm"
  add "gm draw text" "gm convert in.ppm -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 12 -fill red -draw \"$TEXT\" out.ppm"
  add "gm dissolve" "gm composite -dissolve 12 wm.ppm in.ppm out.ppm"
  add "gm thumbnail" "gm convert in.ppm -resize 63x63 out.ppm"
fi
if have vips; then
  add "vips copy" "vips copy in.ppm out.ppm"
  add "vips resize 50%" "vips resize in.ppm out.ppm 0.5 --kernel nearest"
  add "vips resize 125%" "vips resize in.ppm out.ppm 1.25 --kernel nearest"
  add "vips rotate 90" "vips rot in.ppm out.ppm d270"
  add "vips rotate 180" "vips rot in.ppm out.ppm d180"
  add "vips rotate 33" "vips rotate in.ppm out.ppm 33 --background '240 240 240'"
  add "vips flop" "vips flip in.ppm out.ppm horizontal"
  add "vips flip" "vips flip in.ppm out.ppm vertical"
  add "vips thumbnail" "vips thumbnail in.ppm out.ppm 63"
fi
hyperfine --style basic --warmup 1 --runs "$RUNS" --export-json peers.json --ignore-failure "${commands[@]}" >/dev/null
python3 - <<'PY'
import json
results = {r["command"]: r["median"] * 1000 for r in json.load(open("peers.json"))["results"]}
print(f"{'command':<22}{'whole ms':>10}{'minus copy':>12}")
for name, ms in results.items():
    tool = name.split()[0]
    copy = results.get(f"{tool} copy", 0.0)
    net = "" if name.endswith("copy") else f"{ms - copy:12.1f}"
    print(f"{name:<22}{ms:10.1f}{net}")
PY
