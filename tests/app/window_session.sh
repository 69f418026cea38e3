#!/usr/bin/env bash
# Plays a scripted session in a real window under Xvfb and fails on any error line or a missing answer.
set -euo pipefail
app="$1"
script="$(dirname "$0")/window_session.script"
store="$(mktemp -d)/store.db"
# The system's GL driver leaves a few small allocations behind in modules it unloads, which the leak
# checker cannot attribute; the game's own leaks are checked by every other test.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
trap 'rm -rf "$(dirname "$store")"' EXIT
# A home of its own, so that the shared picture lands in its Pictures folder, not the user's.
home="$(dirname "$store")/home"
mkdir -p "$home"
status=0
out="$(xvfb-run -a -s '-screen 0 1280x1400x24' env ALSOFT_DRIVERS=null HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  "$app" --store "$store" --script "$script" 2>&1)" || status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "the app ended with status $status" >&2; exit 1; }
if grep -q '^error:' <<<"$out"; then echo "window session logged an error" >&2; exit 1; fi
[ "$(grep -c '^state gameplay=Playing screen=GameplayMain' <<<"$out")" -eq 2 ] || { echo "the session did not play through" >&2; exit 1; }
[ "$(grep '^event announce ' <<<"$out" | grep -vc '^event announce Saved to ')" -eq 2 ] || { echo "the keyboard did not ask" >&2; exit 1; }
grep -q '^control MusicToggle "Music" on$' <<<"$out" || { echo "the keyboard did not reach the settings" >&2; exit 1; }
shared="$(sed -n 's/^event share //p' <<<"$out")"
case "$shared" in "$home"/Pictures/lumora-answer-*.png) ;; *) echo "the share did not save into Pictures: $shared" >&2; exit 1 ;; esac
[ "$(head -c 8 "$shared" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "the shared picture is no PNG" >&2; exit 1; }
