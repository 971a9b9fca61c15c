# Sourced by the bench sections: picking a python3 that has Pillow, timing a command as the best
# of RUNS tries into a fresh $WORK/out, and one table row of a timing. The caller sets N, RUNS,
# WORK and (optionally) PYTHON.

# Sets PYTHON to the first python3 that imports MODULE unless the caller chose one.
pick_python() {
  local module=$1 p
  PYTHON=${PYTHON:-}
  if [ -z "$PYTHON" ]; then
    for p in python3 /usr/bin/python3; do
      if "$p" -c "import $module" 2>/dev/null; then PYTHON=$p; break; fi
    done
  fi
  : "${PYTHON:?no python3 with Pillow (apt-get install python3-pil)}"
}

# Best of RUNS wall times of "$@" run into a fresh $WORK/out, in milliseconds; complains on
# stderr when the run did not write N files.
best_time() {
  local best="" start end t
  for ((r = 0; r < RUNS; r++)); do
    rm -rf "$WORK/out"; mkdir -p "$WORK/out"
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s%N)
    t=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  [ "$(ls "$WORK/out" | wc -l)" -eq "$N" ] || echo "FAIL: $* wrote $(ls "$WORK/out" | wc -l) of $N" >&2
  echo "$best"
}

# | label | threads | wall s | img/s | for a best time in milliseconds over N images.
row() { awk -v tool="$1" -v mode="$2" -v ms="$3" -v n="$N" 'BEGIN { printf "| %s | %s | %.3f | %.2f |\n", tool, mode, ms / 1000, n / (ms / 1000) }'; }
