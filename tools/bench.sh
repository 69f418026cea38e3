#!/usr/bin/env bash
# Speed and memory of the native app: Google Benchmark targets (one frame of the scene, draw-list
# building, whole frames on the GPU, a session over every screen and skin, store writes, start-up), the
# time to the first rendered picture offscreen and in a window under Xvfb, the idle window's CPU and
# memory (tools/idle_cpu.py), and peak memory over short and long scripted sessions. The floors the app
# is read against (one textured quad a frame, a minimal program's first picture, a window that clears
# and swaps at 60 frames a second) run in turns with it in the same run, and the ratios are printed
# with their spread. Builds an optimised tree in build/bench.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/deps.sh" --test
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} lumora lumora_bench lumora_floor_bench lumora_first_frame_floor \
  lumora_window_floor >/dev/null
store="$(mktemp -d)"
trap 'rm -rf "$store"' EXIT
# Whole frames on the GPU and their floor, in turns, so that load from elsewhere on the machine meets
# both alike; then the other benchmarks once.
turns=3
for turn in $(seq "$turns"); do
  "$build/bench/lumora_floor_bench" --benchmark_out="$store/floor-$turn.json" --benchmark_out_format=json \
    >/dev/null 2>&1
  "$build/bench/lumora_bench" --benchmark_filter='^BM_GpuFrame' --benchmark_out="$store/gpu-$turn.json" \
    --benchmark_out_format=json >/dev/null 2>&1
done
"$build/bench/lumora_bench" --benchmark_filter='-^BM_GpuFrame' --benchmark_out="$store/app.json" \
  --benchmark_out_format=json
printf 'frames 1\n' > "$store/one.script"
# The app's first picture and the minimal program's, taken in turns so that both meet the same load.
for run in 1 2 3 4 5; do
  rm -f "$store/s.db"
  "$build/app/lumora" --screenshot "$store/first.png" --store "$store/s.db" --script "$store/one.script" 2>&1 >/dev/null |
    sed -n 's/^info: Picture rendered \([0-9]*\) ms after start$/\1/p' >> "$store/app-start.txt"
  "$build/bench/lumora_first_frame_floor" | sed -n 's/^info: Picture rendered \([0-9]*\) ms after start$/\1/p' \
    >> "$store/floor-start.txt"
done
echo "start-up to the first rendered frame (offscreen, 5 runs): $(tr '\n' ' ' < "$store/app-start.txt")ms"
echo "a minimal EGL program's first frame (5 runs): $(tr '\n' ' ' < "$store/floor-start.txt")ms"
# The window's first frame, under Xvfb where there is no display of our own (sound to the null device).
if command -v xvfb-run >/dev/null; then
  for run in 1 2 3; do
    rm -f "$store/s.db"
    xvfb-run -a -s '-screen 0 1280x1400x24' env ALSOFT_DRIVERS=null "$build/app/lumora" --store "$store/s.db" \
        --script "$store/one.script" 2>&1 >/dev/null |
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
python3 - "$store" "$turns" <<'EOF'
import json, statistics, sys
store, turns = sys.argv[1], int(sys.argv[2])
def times(name):
    runs = json.load(open(f"{store}/{name}.json"))["benchmarks"]
    return {b["name"].split("/")[0]: b for b in runs if b.get("run_type", "iteration") == "iteration"}
app = times("app")
floors = [times(f"floor-{t}")["BM_OneTexturedQuad720x1280"]["real_time"] for t in range(1, turns + 1)]
gpus = [times(f"gpu-{t}") for t in range(1, turns + 1)]
print(f"one-quad floor at 720x1280 with 4 samples, {turns} turns: " + ", ".join(f"{q:.2f}" for q in floors) + " ms")
for name, label in (("BM_GpuFrameGame", "game frame"), ("BM_GpuFrameShop", "shop frame"),
                    ("BM_GpuFrameGameFur", "game frame, fur skin"), ("BM_GpuFrameShopFurCard", "shop frame, fur card")):
    if all(name in g for g in gpus):
        frame = [g[name]["real_time"] for g in gpus]
        ratios = [t / q for t, q in zip(frame, floors)]
        goal = " (goal: at most 3x)" if name == "BM_GpuFrameGame" else ""
        print(f"{label}: {statistics.median(frame):.2f} ms, {min(ratios):.2f}-{max(ratios):.2f}x the floor in the "
              f"same turn, median {statistics.median(ratios):.2f}x{goal}")
session = app.get("BM_EveryScreenAndSkinFrames")
if session:
    print(f"session over every screen and skin, each frame at its best of three runs: worst frame after the first "
          f"{session['worst_ms']:.1f} ms (frame {session['worst_frame']:.0f}), median {session['median_ms']:.1f} ms, "
          f"{session['worst_over_median']:.2f}x the median (goal: at most 2x); first frame {session['first_ms']:.1f} ms; "
          f"the first run alone: {session['first_run_worst_over_median']:.2f}x")
write, raw = app.get("BM_SqliteStoreSetIntAndSave"), app.get("BM_RawSqliteWalFullCommit")
if write and raw:
    print(f"flushed store write: {write['real_time'] / 1000:.0f} us against {raw['real_time'] / 1000:.0f} us for a raw "
          f"SQLite WAL FULL commit, {write['real_time'] / raw['real_time']:.2f}x (goal: at most 1.2x)")
def median_of(path):
    values = [int(v) for v in open(path).read().split()]
    return statistics.median(values) if values else float("nan")
start, minimal = median_of(f"{store}/app-start.txt"), median_of(f"{store}/floor-start.txt")
print(f"start-up to the first picture: median {start:.0f} ms against {minimal:.0f} ms for a minimal EGL program, "
      f"{start / minimal:.2f}x (goal: at most 1.5x)")
EOF
# The idle window against a window that only clears and swaps, in turns under Xvfb; then memory.
python3 "$here/tools/idle_cpu.py" "$build/app/lumora" "$build/bench/lumora_window_floor" --turns 3
python3 "$here/tools/memory_check.py" "$build/app/lumora" "$@"
