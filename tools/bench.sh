#!/usr/bin/env bash
# Speed and memory of the native app: Google Benchmark targets (one frame of the scene, draw-list
# building, store writes, start-up), the time to the first rendered picture offscreen and in a window
# under Xvfb, and peak memory over short and long scripted sessions. Builds an optimised tree in
# build/bench.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/deps.sh"
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} lumora lumora_bench >/dev/null
"$build/bench/lumora_bench"
store="$(mktemp -d)"
trap 'rm -rf "$store"' EXIT
printf 'frames 1\n' > "$store/one.script"
for run in 1 2 3; do
  rm -f "$store/s.db"
  "$build/app/lumora" --screenshot "$store/first.png" --store "$store/s.db" --script "$store/one.script" |
    sed -n 's/^info: Picture rendered \([0-9]*\) ms after start$/start-up to the first rendered frame (offscreen, run '"$run"'): \1 ms/p'
done
# The window's first frame, under Xvfb where there is no display of our own (sound to the null device).
if command -v xvfb-run >/dev/null; then
  for run in 1 2 3; do
    rm -f "$store/s.db"
    xvfb-run -a -s '-screen 0 1280x1400x24' env ALSOFT_DRIVERS=null "$build/app/lumora" --store "$store/s.db" \
        --script "$store/one.script" |
      sed -n 's/^info: First frame shown \([0-9]*\) ms after start$/start-up to the first frame (window under Xvfb, run '"$run"'): \1 ms/p'
  done
fi
# How start-up reads its data: each resource file should take one read, never a read per byte.
if command -v strace >/dev/null; then
  strace -f -e trace=openat,read -o "$store/trace" "$build/app/lumora" --headless --store "$store/s.db" \
      --script "$store/one.script" >/dev/null
  python3 - "$store/trace" <<'PY'
import collections, re, sys
opened, reads = {}, collections.Counter()
for line in open(sys.argv[1]):
    m = re.search(r'^(\d+) +openat\(.*?"([^"]+)".*\) = (\d+)$', line)
    if m:
        opened[(m.group(1), m.group(3))] = m.group(2)
        continue
    m = re.search(r'^(\d+) +read\((\d+),.*\) = \d+$', line)
    if m and (m.group(1), m.group(2)) in opened:
        reads[opened[(m.group(1), m.group(2))]] += 1
files = {p: n for p, n in reads.items() if "/data/" in p}
most = max(files.values(), default=0)
print(f"start-up reads {len(files)} data files, at most {most} read(s) each, {sum(files.values())} in all")
PY
fi
python3 "$here/tools/memory_check.py" "$build/app/lumora" "$@"
