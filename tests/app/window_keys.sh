#!/usr/bin/env bash
# Real key presses in a real window: Xvfb on a display it finds free, the app with a script that keeps
# reporting, and xdotool's key events through the window's own callbacks. Checks what the window tells
# the desktop (its class, its icon, its smallest size, a size that fits the screen) and the game's state
# after each key through the driver's reports.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
xvfb_pid="" app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window keys: $*" >&2; [ -f "$work/out" ] && tail -n 40 "$work/out" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# The game screen, reported over and over while the keys come in.
{
  printf 'frames 2\nclick TutorialOk\nwait 1\n'
  for _ in $(seq 4000); do printf 'wait 0.25\nprint state\nprint controls\n'; done
} >"$work/script"
XDG_CONFIG_HOME="$work/config" ALSOFT_DRIVERS=null "$app" --store "$work/store.db" --script "$work/script" \
  >"$work/out" 2>"$work/err" &
app_pid=$!

# Waits until the report holds LINE after its first AFTER lines (the app keeps playing meanwhile).
await() {
  local line="$1" after="${2:-0}"
  for _ in $(seq 600); do
    tail -n +"$((after + 1))" "$work/out" | grep -qxF -- "$line" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the app ended while waiting for: $line"
    sleep 0.1
  done
  fail "never reported: $line"
}
await 'control Ball "Ask"'
window="$(xdotool search --sync --pid "$app_pid" | head -n1)"
[ -n "$window" ] || fail "no window of the app"

# What a dock and a window manager read.
props="$(xprop -id "$window" WM_CLASS WM_NORMAL_HINTS _NET_WM_ICON)"
grep -qF 'WM_CLASS(STRING) = "lumora", "com.orvanegames.Lumora"' <<<"$props" || fail "WM_CLASS: $(head -n1 <<<"$props")"
grep -qF 'minimum size: 270 by 480' <<<"$props" || fail "no minimum size"
for size in 16 32 48 64 128; do grep -qF "Icon ($size x $size)" <<<"$props" || fail "no ${size}px window icon"; done
height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
[ "$height" -eq 1260 ] || fail "the first window is $height high, not 90% of the 1400 of the screen"

# Presses KEY in the window and waits for LINE in what is reported from then on.
press() {
  local mark
  mark="$(wc -l <"$work/out")"
  xdotool key --window "$window" "$1"
  await "$2" "$mark"
}
# Tab lands on the ball, Enter asks; Escape opens the quit panel on Stay, Enter stays, back on the
# ball; Space asks again from there; Escape, Tab onto Quit and Enter end the game.
press Tab 'control Ball "Ask" focused'
await_answers() {
  for _ in $(seq 600); do [ "$(grep -c '^event announce ' "$work/out" || true)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "no answer $1"
}
xdotool key --window "$window" Return
await_answers 1
press Escape 'control QuitNo "Stay" focused'
press Return 'control Ball "Ask" focused'
xdotool key --window "$window" space
await_answers 2
press Escape 'control QuitNo "Stay" focused'
press Tab 'control QuitYes "Quit" focused'
xdotool key --window "$window" Return
status=0
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the app ended with status $status"
grep -qx 'event quit' "$work/out" || fail "Quit did not end the game"
! grep -q '^error:' "$work/err" || fail "errors: $(grep '^error:' "$work/err")"
[ ! -e "$work/config/lumora/window.json" ] || fail "a scripted run remembered its window"
echo "window keys: all keys reached the game"
