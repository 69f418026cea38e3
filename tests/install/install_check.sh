#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and plays a script with the installed binary from
# another folder; checks --version, the exit status of a bad command line, that --help fits 80
# columns and names only options the manual page documents, and validates the desktop entry and the
# AppStream file where their checkers are installed.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/stage" >/dev/null
app="$work/stage/bin/lumora"
[ -x "$app" ] || fail "no bin/lumora"
for f in share/applications/com.orvanegames.Lumora.desktop share/metainfo/com.orvanegames.Lumora.metainfo.xml \
         share/man/man6/lumora.6.gz share/lumora/Shop/BallCatalogue.json share/lumora/Atlases/Interface.atlas; do
  [ -f "$work/stage/$f" ] || fail "no $f"
done
for size in 16 24 32 48 64 128 256; do
  icon="$work/stage/share/icons/hicolor/${size}x${size}/apps/com.orvanegames.Lumora.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  # The PNG's own width and height (bytes 17 to 24, big-endian) match its folder's.
  [ "$(od --endian=big -An -tu4 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "$size $size" ] ||
    fail "the ${size}px icon is not ${size}x${size}"
done
grep -q '<svg' "$work/stage/share/icons/hicolor/scalable/apps/com.orvanegames.Lumora.svg" || fail "no scalable icon"
for size in 16 32 48 64 128; do
  [ -f "$work/stage/share/lumora/Resources/Icons/lumora-$size.png" ] || fail "no ${size}px window icon"
done
grep -qx 'StartupWMClass=com.orvanegames.Lumora' "$work/stage/share/applications/com.orvanegames.Lumora.desktop" ||
  fail "the menu entry names no window class"

version="$("$app" --version)"
[[ "$version" =~ ^lumora\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$version\""

# Exit codes: a bad command line is 2; the old "--version TEXT" only prints the version.
for args in "--bogus" "--app-version" "--seed x" "--headless --script $work/no-such-script"; do
  status=0
  # shellcheck disable=SC2086
  "$app" $args >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "lumora $args exited with $status, not 2"
done
[ "$("$app" --version 9.9)" = "$version" ] || fail "--version took a value"

# A bad option value says what is wrong with it.
while IFS='|' read -r args said; do
  status=0
  # shellcheck disable=SC2086
  message="$("$app" --headless $args 2>&1 >/dev/null)" || status=$?
  [ "$status" -eq 2 ] || fail "lumora $args exited with $status, not 2"
  grep -qF -- "$said" <<<"$message" || fail "lumora $args said: $message"
done <<'CASES'
--screen 0x0|the width and the height must each be from 1 to 16384 pixels
--screen 720|--screen needs WIDTHxHEIGHT in pixels (for example 720x1280), not "720"
--screen 20000x720|must each be from 1 to 16384
--seed -1|--seed needs a whole number, not "-1"
--seed 4294967296|is too large
CASES

help="$("$app" --help)"
long="$(awk 'length($0) > 80' <<<"$help")"
[ -z "$long" ] || fail "--help is wider than 80 columns: $long"
man="$(gzip -dc "$work/stage/share/man/man6/lumora.6.gz" | sed 's/\\-/-/g')"
for option in $(grep -o -- '--[a-z-]*' <<<"$help" | sort -u); do
  grep -q -- "$option" <<<"$man" || fail "the manual page does not document $option"
done

# Played from another folder, with no hint where the data is: it must come from share/lumora.
mkdir "$work/elsewhere"
printf 'frames 2\nprint state\nquit\n' > "$work/elsewhere/demo.txt"
out="$(cd "$work/elsewhere" && "$app" --headless --store "$work/store.db" --script demo.txt 2>"$work/log.txt")" ||
  fail "the installed binary exited with $?: $(cat "$work/log.txt")"
grep -q '^state ' <<<"$out" || fail "no state report on standard output: $out"
status=0
(cd "$work/elsewhere" && "$app" --headless --data "$work/no-such-data" --store "$work/store.db" --script demo.txt \
  >/dev/null 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a --data folder that is not there exited with $status, not 1"
if grep -q '^error:' "$work/log.txt"; then fail "the installed run logged errors: $(cat "$work/log.txt")"; fi
if grep -q '^\(info\|error\):' <<<"$out"; then fail "log lines on standard output: $out"; fi
grep -q '^info: ' "$work/log.txt" || fail "no log lines on standard error"

# A folder where the store should be: the run plays on with its settings in memory, says so once on
# standard error, and ends with status 1, headless as in a screenshot run.
mkdir "$work/folder.db"
for mode in "--headless" "--screenshot $work/shot.png"; do
  status=0
  # shellcheck disable=SC2086
  out="$(cd "$work/elsewhere" && "$app" $mode --store "$work/folder.db" --script demo.txt 2>"$work/log.txt")" ||
    status=$?
  [ "$status" -eq 1 ] || fail "$mode on a folder exited with $status, not 1: $(cat "$work/log.txt")"
  grep -q '^state ' <<<"$out" || fail "$mode on a folder did not play: $out"
  [ "$(grep -c 'it is a folder, not a store file' "$work/log.txt")" -eq 1 ] ||
    fail "$mode on a folder did not say so once: $(cat "$work/log.txt")"
  if grep -q '^\(info\|error\):' <<<"$out"; then fail "$mode: log lines on standard output: $out"; fi
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/stage/share/applications/com.orvanegames.Lumora.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/stage/share/metainfo/com.orvanegames.Lumora.metainfo.xml" >/dev/null ||
    fail "appstreamcli rejects the metainfo"
fi
echo "install check passed"
