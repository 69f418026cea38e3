#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang 14 (address, undefined-behaviour and
# float-cast-overflow sanitizers) into build/fuzz and runs each for SECONDS (default 60), all at once,
# one process per target. Seeds come from data/ and tests/; the working corpora stay in build/fuzz.
# Exits non-zero when a target crashes; the crashing input is left in build/fuzz/crashes/.
#   tools/fuzz.sh [SECONDS] [TARGET...]     targets: json_text json localization store driver
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json_text json localization store driver)

"$here/tools/deps.sh"
packages=(clang-14 libclang-rt-14-dev python3 nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build="$here/build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_FUZZ=ON \
  -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF -DLUMORA_WERROR=ON >/dev/null
ninja -C "$build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} $(printf 'fuzz/lumora_fuzz_%s ' "${targets[@]}")

# Seed corpora, refreshed at every run; what the fuzzer adds to them is kept between runs.
corpus="$build/corpus"
mkdir -p "$corpus"/{json_text,json,localization,store,driver} "$build/crashes" "$build/logs"
cp "$here"/data/Resources/Settings/*.json "$here"/data/Scene/*.json "$here"/data/Shop/*.json "$corpus/json/"
cp "$here"/data/RawAssets/*.json "$corpus/localization/"
cp "$corpus"/json/*.json "$here"/fuzz/seeds/json_text/*.json "$corpus/json_text/"
for f in "$here"/tests/fixtures/localization/RawAssets/*.json; do
  cp "$f" "$corpus/localization/fixture-$(basename "$f")"
done
cp "$here"/tests/app/*.script "$here"/fuzz/seeds/driver/*.script "$corpus/driver/"
python3 - "$corpus/store" <<'PY'
# Stores as the game writes them (a few keys; one of some thirty pages; an older rollback-journal one;
# one left in WAL mode), and another program's database.
import os, sqlite3, sys
out = sys.argv[1]
schema = ("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
          "int_value INTEGER, float_value REAL, text_value TEXT)")
rows = [("AppStartCount", 0, 50, None, None), ("AnswersShown", 0, 200, None, None),
        ("MuteMusic", 2, None, None, "ON"), ("Volume", 1, None, 0.5, None), ("RateUsStatus", 2, None, None, "Later")]
def store(name, mode, extra=0):
    path = os.path.join(out, name)
    if os.path.exists(path): os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=" + mode)
    db.execute(schema)
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?, ?, ?)", rows)
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, 2, NULL, NULL, ?)",
                   [("filler%d" % i, chr(97 + i % 26) * 1500) for i in range(extra)])
    db.commit()
    db.close()
store("small.db", "wal")
store("pages.db", "wal", 50)
store("older.db", "delete")
foreign = os.path.join(out, "foreign.db")
if os.path.exists(foreign): os.remove(foreign)
db = sqlite3.connect(foreign)
db.execute("CREATE TABLE scores (player TEXT, points INTEGER)")
db.execute("INSERT INTO scores VALUES ('ann', 12)")
db.commit()
db.close()
PY

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Inputs a little larger than the largest seed: the cost of a run grows with its input.
declare -A max_len=([json_text]=8192 [json]=8192 [localization]=8192 [store]=16384 [driver]=4096)
pids=()
for t in "${targets[@]}"; do
  nice "$build/fuzz/lumora_fuzz_$t" "$corpus/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len="${max_len[$t]}" -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result=ok; else result=CRASH; status=1; fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || echo '?')"
  echo "fuzz $t: $result, $runs executions in ${seconds} s (log: build/fuzz/logs/$t.log)"
  [ "$result" = ok ] || tail -n 40 "$build/logs/$t.log"
done
exit $status
