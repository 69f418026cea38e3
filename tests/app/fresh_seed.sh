#!/usr/bin/env bash
# Two runs without --seed draw different answers (eight in a row each, so that a chance match of the
# first few cannot pass for the same seed), and two runs with the same --seed draw the same ones.
set -euo pipefail
app="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
script="$folder/asks.script"
{
  printf 'frames 2\nclick TutorialOk\nwait 0.6\n'
  for _ in 1 2 3 4 5 6 7 8; do printf 'tap\nwait 2\nprint state\n'; done
  printf 'quit\n'
} >"$script"
answers() {
  local store="$folder/store-$RANDOM$RANDOM.db"
  "$app" --headless --store "$store" "$@" --script "$script" 2>/dev/null | grep '^state gameplay=Playing' | sed 's/.*answer=//'
}
first="$(answers)"
second="$(answers)"
[ "$(wc -l <<<"$first")" -eq 8 ] || { echo "expected eight answers, got: $first" >&2; exit 1; }
[ "$first" != "$second" ] || { echo "two runs without --seed drew the same eight answers:" >&2; echo "$first" >&2; exit 1; }
seeded="$(answers --seed 7)"
[ "$seeded" = "$(answers --seed 7)" ] || { echo "two runs with --seed 7 drew different answers" >&2; exit 1; }
echo "without --seed:"; echo "$first"; echo "and again:"; echo "$second"
