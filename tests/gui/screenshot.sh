#!/usr/bin/env bash
# Takes a picture of the main window with its title bar, for the README:
#   tests/gui/screenshot.sh OUTPUT.png [PELLUCOR_EXE]
# Under a bare X server Wine draws no title bars, so the program runs in a
# 640x400 Wine virtual desktop, and the picture is that desktop cut out of
# the X screen. Uses $DISPLAY when it is set, else a private Xvfb. The Wine
# prefix is $WINEPREFIX, else build/test-prefix, which scripts/test.sh (or
# scripts/test-machine.sh build) makes with the fonts for Chinese captions.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 OUTPUT.png [PELLUCOR_EXE]" >&2; exit 2; }
out=$(realpath -m "$1")
exe=$(realpath -m "${2:-$root/build/Pellucor.exe}")
[ -f "$exe" ] || { echo "screenshot: no program at $exe (build first)" >&2; exit 2; }

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${WINEPREFIX:-$root/build/test-prefix}"
[ -f "$WINEPREFIX/system.reg" ] || {
  echo "screenshot: no Wine prefix at $WINEPREFIX (run scripts/test-machine.sh build)" >&2
  exit 2
}

# Every wait polls with a bound, so a program that never shows cannot hang
# the script.
wait_until() {  # wait_until SECONDS COMMAND...
  local tries=$(($1 * 10))
  shift
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}

xvfb_pid=
desktop_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  [ -z "$desktop_pid" ] || kill "$desktop_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -f "${shots:-}"/*.rgb 2>/dev/null || true
  [ -z "${shots:-}" ] || rmdir "$shots" 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  wait_until 10 test -e "/tmp/.X11-unix/X$n" || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
fi

# A desktop name of our own, so windows of other runs on the same display
# are never taken for ours.
name="pellucor-shot-$$"
wine explorer "/desktop=$name,640x400" "$exe" >/dev/null 2>&1 &
desktop_pid=$!

desktop=
program=
find_windows() {
  desktop=$(xdotool search --name "^$name - Wine desktop\$" | head -n1)
  [ -n "$desktop" ] || return 1
  # The program's window is a child of the desktop's X window.
  program=$(xwininfo -children -id "$desktop" |
    sed -n 's/^ *\(0x[0-9a-f]*\) "Pellucor": ("pellucor.exe".*/\1/p' | head -n1)
  [ -n "$program" ]
}
wait_until 30 find_windows || { echo "screenshot: the main window did not appear" >&2; exit 1; }
program_pid=$(xdotool getwindowpid "$program" 2>/dev/null || true)

# The banner is drawn after the window appears: wait until two pictures of
# the desktop in a row are the same.
shots=$(mktemp -d)
geometry=$(xwininfo -id "$desktop" | awk '/Width:/ {w=$2} /Height:/ {h=$2}
  /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print w "x" h "+" x "+" y}')
shoot() { import -window root -crop "$geometry" +repage "rgb:$1"; }
settled() {
  shoot "$shots/now.rgb"
  if [ -f "$shots/before.rgb" ] && cmp -s "$shots/before.rgb" "$shots/now.rgb"; then return 0; fi
  mv "$shots/now.rgb" "$shots/before.rgb"
  sleep 0.3
  return 1
}
wait_until 30 settled || echo "screenshot: the picture kept changing; taking it anyway" >&2
import -window root -crop "$geometry" +repage "$out"
echo "screenshot: $out ($geometry)"

# Leave the way a user does; the trap ends what is left if that fails.
xdotool key --window "$program" alt+q 2>/dev/null || true
if wait_until 15 bash -c "! kill -0 $desktop_pid"; then
  desktop_pid=
  program_pid=
fi
