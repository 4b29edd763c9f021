#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), builds what the run needs and
# runs Pellucor's whole loop on a simulated PC (tests/cycle/demo.py):
# Pellucor.exe under Wine stages a backup, the simulated machine starts and
# runs it, files on C: change, and the next start restores C: from the boot
# menu's "还原系统". With $DISPLAY set the program opens there and you click
# through it, told what to press (PELLUCOR_DRIVER_CLICKS=1 lets the driver
# click instead); without it a private Xvfb is used and the driver clicks.
# The build's own output goes to build/run-build.log; build/demo/index.html
# shows the run step by step, with its pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
demo="$root/tests/cycle/demo.py"

usage() {
  cat <<'USAGE'
bash scripts/run.sh                    the whole loop: back up C:, change it, restore it from the boot menu
bash scripts/run.sh --scenario NAME    another story, kept in build/demo/scenario-NAME
bash scripts/run.sh --list             the scenarios
bash scripts/run.sh --help             this

PELLUCOR_SKIP_SETUP=1      skip installing packages (scripts/setup-debian.sh)
PELLUCOR_DRIVER_CLICKS=1   the driver clicks even when $DISPLAY is set
USAGE
}

# What needs no build is answered at once.
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  --list) exec python3 "$demo" --list ;;
esac
python3 "$demo" --check "$@" || { echo; usage; exit 1; }

mkdir -p "$build"
log="$build/run-build.log"
: >"$log"
started=$SECONDS

# A command's output goes to the log; the person sees one line that counts.
quietly() {
  local what=$1 line percent=""
  shift
  if [ -t 1 ]; then printf '  %s ...' "$what"; fi
  if ! "$@" 2>&1 | while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]] && [ -t 1 ]; then
      percent=${BASH_REMATCH[1]}
      printf '\r  %s ... %s%%  ' "$what" "$percent"
    fi
  done; then
    [ -t 1 ] && echo
    echo "FAILED while $what; the last lines of $log:"
    tail -n 25 "$log"
    exit 1
  fi
  if [ -t 1 ]; then printf '\r\033[K'; fi
  echo "  $what: done ($((SECONDS - started)) s so far)"
}

# Mounts that an interrupted run left on its simulated machines go first;
# this run's go when it ends, whatever way it ends.
bash "$root/scripts/release-mounts.sh" "$build/demo"

echo "Building what the run needs (the first time about a minute or two; the build's output: ${log#"$root/"})"
if [ "${PELLUCOR_SKIP_SETUP:-0}" != 1 ]; then
  quietly "installing packages" bash "$root/scripts/setup-debian.sh"
fi
quietly "configuring" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
quietly "building the simulated PC and the boot files" \
  cmake --build "$build" -j"$(nproc)" --target pellucor-sim payloads windows-configure
quietly "building Pellucor.exe and the driver" \
  cmake --build "$build/windows" -j"$(nproc)" --target Pellucor cycle_driver
echo

watch=--watch
if [ -z "${DISPLAY:-}" ] || [ "${PELLUCOR_DRIVER_CLICKS:-0}" = 1 ]; then watch=; fi
source "$root/scripts/xvfb.sh"
start_private_xvfb 1024x768x24
trap '[ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null
      WINEPREFIX="$build/demo/prefix" wineserver -k 2>/dev/null || true
      bash "$root/scripts/release-mounts.sh" "$build/demo"' EXIT

python3 "$demo" --build "$build" $watch "$@"
