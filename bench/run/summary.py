#!/usr/bin/env python3
"""summary.py RESULTS.md - prints the table the targets are judged by: for each workload of
the peer benchmark, tolvane's images per second against the fastest peer's (the reference
and floor rows, and the rows marked NOT nearest or lossless, are not peers)."""
import re
import sys

NOT_PEERS = ("ref", "djpeg", "tolvane")
# bm and dm rerun b and d with freed memory kept in the peer processes: same work, so a
# peer's best of either counts for b and d.
SAME_WORK = {"bm": "b", "dm": "d"}


def rows(path):
    for line in open(path, encoding="utf-8"):
        if not re.match(r"^\| [a-z]+ \| ", line):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 12:  # the peer table's rows only (not a summary already in the file)
            continue
        try:
            yield cells[0], cells[1], cells[2], float(cells[5])
        except ValueError:
            continue


def main(path):
    table = {}
    for workload, tool, threads, rate in rows(path):
        table.setdefault(SAME_WORK.get(workload, workload), []).append((tool, threads, rate))
    print("| workload | fastest peer, any mode (img/s) | tolvane all cores | ratio | fastest peer, 1 thread | tolvane --jobs 1 | ratio |")
    print("|---|---|---:|---:|---|---:|---:|")
    for workload, cells in table.items():
        peers = [c for c in cells if not c[0].startswith(NOT_PEERS) and "NOT" not in c[0] and "lossless" not in c[0]]
        ours = {c[1]: c[2] for c in cells if c[0] == "tolvane"}
        if not peers or not ours:
            continue
        best = max(peers, key=lambda c: c[2])
        single = [c for c in peers if c[1] == "1"]
        best1 = max(single, key=lambda c: c[2]) if single else None
        many = ours.get("default", ours.get("1"))
        one = ours.get("1")
        line = f"| {workload} | {best[0]} ({best[1]}): {best[2]:.2f} | {many:.2f} | {many / best[2]:.2f}x |"
        if best1 and one:
            line += f" {best1[0]}: {best1[2]:.2f} | {one:.2f} | {one / best1[2]:.2f}x |"
        else:
            line += " - | - | - |"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1])
