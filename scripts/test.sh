#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), builds everything and runs
# every test: the native tests, the boot-chain tests under QEMU, the tests
# of the simulated machine, and the program's tests under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

if [ "${PELLUCOR_SKIP_SETUP:-0}" != 1 ]; then
  bash "$root/scripts/setup-debian.sh"
fi

# The tree is formatted by its own .clang-format; a file that is not fails
# the run (after the tests, so that one run shows everything).
format_status=0
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror) ||
  format_status=1

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEPREFIX="$build/test-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/scripts/test-machine.sh" "$build"

# The window tests need an X display; use a private Xvfb unless one is given.
source "$root/scripts/xvfb.sh"
start_private_xvfb 1024x768x24
# The disks of a set size that the test machine and the whole cycles mount
# go at the end, their files kept, so that `rm -rf build` works.
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; wineserver -k 2>/dev/null || true
      for prefix in "$build"/cycle/prefix*; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
      bash "$root/scripts/release-mounts.sh" "$build/cycle"
      bash "$root/scripts/release-mounts.sh" "$build/test-machine"' EXIT

# Tests that drive windows through X (label gui) get a second try: a key
# that X delivers while Wine is still settling a window is a fault of the
# rig, not of the program. A test that fails twice fails the run, and every
# first failure stays in the log.
status=$format_status
# The whole cycles wait on Wine most of their time: they run two at a time,
# each in a slot of its own (tests/cycle/cycle_slot.py) that ctest hands out
# from this list, and the other native tests fill in beside them.
ctest --test-dir "$build" --output-on-failure -j2 \
  --resource-spec-file "$build/cycle-slots.json" || status=1
# The program's tests under Wine get a second try too, a whole test program
# at a time (each is one ctest entry, scripts/wine-gtest.sh): Wine 8.0 now
# and then ends a test program with a segmentation fault while it exits,
# after GoogleTest has reported every test of it passed. A program that
# fails twice fails the run; the first failure, with the cases it names,
# stays in the log, and each case's result in build/windows/test-results/.
ctest --test-dir "$build/windows" --output-on-failure -LE gui --repeat until-pass:2 || status=1
ctest --test-dir "$build/windows" --output-on-failure -L gui --repeat until-pass:2 || status=1
exit $status
