#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), builds Pellucor and runs it
# on the demo machine: a Wine prefix of its own whose C: holds a Windows XP
# boot.ini, D: is a fixed drive and E: a CD-ROM drive. It shows the window
# on $DISPLAY when set, otherwise under a private Xvfb, and saves a
# screenshot to build/demo/pellucor.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
demo="$build/demo"

if [ "${PELLUCOR_SKIP_SETUP:-0}" != 1 ]; then
  bash "$root/scripts/setup-debian.sh"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"

machine="$demo/machine"
if [ ! -f "$machine/machine.conf" ]; then
  mkdir -p "$machine/disk1/part1"
  cat >"$machine/machine.conf" <<'CONF'
C fixed disk1/part1 FAT32
D fixed disk1/part2 NTFS
E cdrom cdrom1
CONF
  printf '%s\r\n' \
    '[boot loader]' \
    'timeout=30' \
    'default=multi(0)disk(0)rdisk(0)partition(1)\WINDOWS' \
    '[operating systems]' \
    'multi(0)disk(0)rdisk(0)partition(1)\WINDOWS="Microsoft Windows XP Professional" /noexecute=optin /fastdetect' \
    >"$machine/disk1/part1/boot.ini"
fi

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEPREFIX="$demo/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/scripts/wine-machine.sh" "$machine" "$WINEPREFIX"
# The boot.ini of an XP system partition is read-only, hidden and system.
wine cmd /c attrib +r +h +s 'C:\boot.ini' >/dev/null 2>&1 || true

source "$root/scripts/xvfb.sh"
start_private_xvfb 800x600x24

# Wine's virtual desktop draws the title bar even without a window manager.
wine explorer /desktop=pellucor,640x400 "$build/Pellucor.exe" &
program=$!
for _ in $(seq 1 60); do
  if xdotool search --name '^Pellucor$' >/dev/null 2>&1; then break; fi
  sleep 0.5
done
sleep 2
import -window root -crop 640x400+0+0 "$demo/pellucor.png"
echo "Screenshot: $demo/pellucor.png"

if [ -n "$XVFB_PID" ]; then
  # Nobody can see a private display: close the program and stop.
  wineserver -k || true
  kill "$XVFB_PID" 2>/dev/null || true
else
  wait "$program" || true
fi
