#!/usr/bin/env bash
# Speed and memory of the native app: Google Benchmark targets (one frame of the scene, draw-list
# building, store writes, start-up), the time to the first rendered picture, and peak memory over
# short and long scripted sessions. Builds an optimised tree in build/bench.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/deps.sh"
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" lumora lumora_bench >/dev/null
"$build/bench/lumora_bench"
store="$(mktemp -d)"
trap 'rm -rf "$store"' EXIT
printf 'frames 1\n' > "$store/one.script"
for run in 1 2 3; do
  rm -f "$store/s.db"
  "$build/app/lumora" --screenshot "$store/first.png" --store "$store/s.db" --script "$store/one.script" |
    sed -n 's/^info: Picture rendered \([0-9]*\) ms after start$/start-up to the first rendered frame (offscreen, run '"$run"'): \1 ms/p'
done
python3 "$here/tools/memory_check.py" "$build/app/lumora" "$@"
