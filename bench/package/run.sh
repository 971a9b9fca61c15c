#!/usr/bin/env bash
# Times `tolvane-cli pack` on folders of 100 and 1000 images (packing should grow linearly:
# 1000 images within 11x the time of 100) and `tolvane-cli unpack` against `cp` of the same
# image bytes (within 2x). Run by hand:
#   bench/package/run.sh [path/to/tolvane-cli] [scratch-folder]
set -euo pipefail

cli=${1:-build/src/cli/tolvane-cli}
scratch=${2:-$(mktemp -d)}
mkdir -p "$scratch"
cli=$(readlink -f "$cli")
cd "$scratch"

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc -l; }
best_of() {  # best_of N command...: the fastest of N runs, in seconds
    local runs=$1 best=
    shift
    for _ in $(seq "$runs"); do
        sync
        local start
        start=$(now)
        "$@" >/dev/null
        local t
        t=$(elapsed "$start")
        if [ -z "$best" ] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
    done
    echo "$best"
}

# Twenty distinct 640x480 pictures (16 JPEG, 4 BMP), repeated under new names.
if [ ! -d base ]; then
    mkdir base
    for i in $(seq 0 19); do
        ext=jpg
        ((i % 5 == 4)) && ext=bmp
        gm convert -size 640x480 plasma:fractal -quality 90 "base/p$i.$ext"
    done
fi
make_folder() {  # make_folder NAME COUNT
    [ -d "$1" ] && return
    mkdir "$1"
    local n=0
    while ((n < $2)); do
        for f in base/*; do
            ((n < $2)) || break
            cp "$f" "$1/img$n.${f##*.}"
            n=$((n + 1))
        done
    done
}
make_folder in100 100
make_folder in1000 1000

pack() { rm -f "$2.orb"; "$cli" pack "$1" "$2.orb"; }
t100=$(best_of 3 pack in100 p100)
t1000=$(best_of 2 pack in1000 p1000)
printf 'pack   100 images: %6.2f s\n' "$t100"
printf 'pack  1000 images: %6.2f s  (%.1fx the time of 100)\n' "$t1000" "$(echo "$t1000 / $t100" | bc -l)"

unpack() { rm -rf out; "$cli" unpack p1000.orb out; }
copy() { rm -rf copy; cp -r in1000 copy; }
tu=$(best_of 3 unpack)
tc=$(best_of 3 copy)
printf 'unpack 1000 images: %6.2f s\n' "$tu"
printf 'cp     1000 images: %6.2f s  (unpack takes %.2fx the time of cp)\n' "$tc" "$(echo "$tu / $tc" | bc -l)"
printf 'package size: %s bytes for %s bytes of images\n' "$(stat -c %s p1000.orb)" "$(du -sb in1000 | cut -f1)"
