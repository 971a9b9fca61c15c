#!/usr/bin/env bash
# run-bench.sh [CORPUS] - tolvane-cli against the peer tools, written into bench/results.md.
#
# 1. The shared peer benchmark (peers.sh, beside the repository in ../shared/bench) with
#    TOLVANE_BIN set, which adds a tolvane row to every workload in both thread modes.
# 2. summary.py: tolvane against the fastest peer of each workload, the table on top.
# 3. advanced.sh: the one-pass pipeline (rotate + resize + stamp + watermark + convert)
#    against the same chain in one ImageMagick mogrify, and peak memory on 10 vs 1000 files.
# 4. smooth.sh: smooth reduction against vipsthumbnail, and its difference to Pillow's
#    Lanczos (skipped with a note when vipsthumbnail or Pillow is missing).
# 5. photo.sh: lossless quarter turns against jpegtran, and what keeping metadata costs.
#
# Env: TOLVANE_BIN (default build-engine/src/cli/tolvane-cli in the repository), PEERS (path
# of peers.sh), BENCH_RESULTS (default bench/results.md), and every BENCH_* knob of peers.sh
# (e.g. BENCH_WORKLOADS="b c d e" BENCH_RUNS=1 for a quick pass).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
CORPUS=${1:-/tmp/tolvane-corpus}
export TOLVANE_BIN=${TOLVANE_BIN:-$REPO/build-engine/src/cli/tolvane-cli}
PEERS=${PEERS:-$REPO/../shared/bench/peers.sh}
RESULTS=${BENCH_RESULTS:-$REPO/bench/results.md}

# The peer tools and timers (vips, hyperfine, GNU time...) are not needed to build or test.
"$REPO/scripts/install-deps" bench

[[ -x $TOLVANE_BIN ]] || { echo "no tolvane-cli at $TOLVANE_BIN (build it, or set TOLVANE_BIN)" >&2; exit 1; }
[[ -f $PEERS ]] || { echo "no peers.sh at $PEERS (set PEERS)" >&2; exit 1; }

PEER_TABLE=$(mktemp)
trap 'rm -f "$PEER_TABLE"' EXIT
BENCH_RESULTS=$PEER_TABLE bash "$PEERS" "$CORPUS"
ADVANCED=$(bash "$HERE/advanced.sh" "$CORPUS")
SMOOTH=$(bash "$HERE/smooth.sh" "$CORPUS" 2>/dev/null) || SMOOTH="(smooth.sh did not run: it needs vipsthumbnail and python3-pil)"
PHOTO=$(bash "$HERE/photo.sh" "$CORPUS" 2>/dev/null) || PHOTO="(photo.sh did not run: it needs jpegtran, exiftool and python3-pil)"
{
  echo "# tolvane-cli against the peers"
  echo
  echo "Images per second, one run of peers.sh with TOLVANE_BIN set (both thread modes), then"
  echo "advanced.sh. Targets: all cores >= 1.5x the fastest peer, --jobs 1 >= 1.0x."
  echo
  python3 "$HERE/summary.py" "$PEER_TABLE"
  echo
  echo "$ADVANCED"
  echo
  echo "$SMOOTH"
  echo
  echo "$PHOTO"
  echo
  cat "$PEER_TABLE"
} > "$RESULTS"
echo "results: $RESULTS"
