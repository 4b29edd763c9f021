#!/usr/bin/env bash
# The benchmark: four figures of Pellucor, each beside a yardstick measured
# in the same run on the same machine, printed as a table of ratios.
#   bench/run.sh [RUNS] [PARTS]
# RUNS (default 10) repeats each timing; the table shows medians. PARTS is
# any of "run start size boot" (default all; boot takes a few minutes).
# PELLUCOR_EXE names another build of the program to measure.
# Needs a build: cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
# cmake --build build. docs/PERFORMANCE.md explains the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${PELLUCOR_BUILD_DIR:-$root/build}")
runs=${1:-10}
parts=${2:-run start size boot}

exe=$(realpath -m "${PELLUCOR_EXE:-$build/Pellucor.exe}")
driver="$build/windows/bench/bench_driver.exe"
yardstick="$build/windows/bench/bench_window.exe"
writer="$build/windows/bench/bench_write_files.exe"
payloads="$build/payload/out"
for f in "$exe" "$driver" "$yardstick" "$writer" "$payloads/ghost.img"; do
  [ -f "$f" ] || { echo "bench: $f is missing: build first" >&2; exit 2; }
done
payload_files=("$payloads/Avldr.bin" "$payloads/Avlgo.sys" "$payloads/ghost.img"
  "$payloads/ghost.exe" "$payloads/payload-status.txt")

work="$build/bench"
results="$work/results.txt"
mkdir -p "$work"
: >"$results"
has_part() { [[ " $parts " == *" $1 "* ]]; }
now_ns() { date +%s%N; }

# The Windows side: a machine of its own (C: with a Windows XP boot.ini, D:
# a fixed drive for the image) and a prefix kept between runs, as making
# one takes long. The driver resets C: before each staged backup.
# C: and D: are disks of a set size (tmpfs mounts, which need root), as the
# cycles' are: Wine reports the host's disk for a plain folder, and the
# program's free-space question before a backup, which the driver does not
# answer, would then come or not with how full the host is.
if has_part run || has_part start; then
  machine="$work/machine"
    bash "$root/scripts/release-mounts.sh" "$machine"
  rm -rf "$machine"
  mkdir -p "$machine/disk1/part1" "$machine/disk1/part2"
  if ! mount -t tmpfs -o size=256m pellucor-bench-c "$machine/disk1/part1" ||
    ! mount -t tmpfs -o size=256m pellucor-bench-d "$machine/disk1/part2"; then
    echo "bench: cannot mount C: and D: as disks of a set size: run as root" >&2
    exit 2
  fi
  printf '%s\n' 'C fixed disk1/part1 FAT32' 'D fixed disk1/part2 NTFS' >"$machine/machine.conf"
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # A server an interrupted run left behind would keep wine-machine.sh
  # waiting for it forever.
  wineserver -k 2>/dev/null || true
  bash "$root/scripts/wine-machine.sh" "$machine" "$WINEPREFIX"
  source "$root/scripts/xvfb.sh"
  start_private_xvfb 1024x768x24
  # One wineserver for the whole run, so no start pays for starting it.
  wineserver -p
  # The disks go at the end, their files kept, so that `rm -rf build` works.
  trap 'wineserver -k 2>/dev/null || true; [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
        bash "$root/scripts/release-mounts.sh" "$machine"' EXIT
  wine "$driver" start 1 "$yardstick" PellucorBenchWindow "$exe" TForm1 >/dev/null  # warm-up
fi

if has_part run; then
  echo "bench: staging a backup $runs times" >&2
  # Inside Wine's virtual desktop: on an X server with no window manager,
  # Wine waits 2 s for each closed window to be withdrawn, which would be
  # most of the figure. The driver must share the program's desktop.
  wine explorer /desktop=pellucor-bench,1024x768 "$driver" run "$runs" "$exe" \
    'D:\Ghost\SysBak.gho' >>"$results"
  # The same payload bytes, copied by cp into a fresh folder on the same
  # file system, cp's own start included.
  for _ in $(seq "$runs"); do
    rm -rf "$work/cp-target" && mkdir "$work/cp-target"
    start=$(now_ns)
    cp "${payload_files[@]}" "$work/cp-target/"
    echo "cp $(( ($(now_ns) - start) / 1000 ))" >>"$results"  # microseconds
  done
  rm -rf "$work/cp-target"
  # The same bytes written by a minimal Win32 program under the same Wine,
  # to C: as the staging writes them: like with like.
  wine "$writer" "$runs" 'C:\bench-write' \
    $(for f in "${payload_files[@]}"; do winepath -w "$f"; done) >>"$results"
fi

if has_part start; then
  echo "bench: starting each program $runs times" >&2
  wine "$driver" start "$runs" "$yardstick" PellucorBenchWindow "$exe" TForm1 >>"$results"
fi

if has_part size; then
  payload_bytes=$(stat -c %s "${payload_files[@]}" | awk '{ sum += $1 } END { print sum }')
  echo "size $(stat -c %s "$exe") $payload_bytes $(stat -c %s "$yardstick")" >>"$results"
fi

if has_part boot; then
  echo "bench: booting the chain and the image in QEMU $runs times (minutes)" >&2
  python3 "$root/bench/bootchain_timing.py" --runs "$runs" \
    --avldr "$payloads/Avldr.bin" --avlgo "$payloads/Avlgo.sys" \
    --mbr "$build/tests/bootchain/standin_mbr.bin" \
    --floppy "$build/tests/bootchain/test_floppy.img" --work "$work/boot" >>"$results"
fi

python3 "$root/bench/table.py" "$results"
