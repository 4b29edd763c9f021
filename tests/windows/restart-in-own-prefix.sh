#!/usr/bin/env bash
# Runs the restart probe in a Wine prefix of its own: ExitWindowsEx under
# Wine ends every program of its prefix, and the tests' prefix must live on.
#   restart-in-own-prefix.sh PROBE.exe PREFIX_DIR
# The own prefix is a copy of the tests' prepared one (WINEPREFIX) when there
# is one: copying takes about half the time of making a prefix.
set -euo pipefail
probe=$1
prepared=${WINEPREFIX:-}
export WINEPREFIX=$(realpath -m "$2") WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  if [ -n "$prepared" ] && [ -f "$prepared/system.reg" ]; then
    cp -a "$prepared" "$WINEPREFIX"
    # The copy's drives still name the test machine, whose C: links back to
    # the prepared prefix's windows folder; the copy gets its own C: and no
    # other drive, so a restart touches nothing of the tests'.
    find "$WINEPREFIX/dosdevices" -maxdepth 1 -name '?:' ! -name 'z:' -exec rm -f {} +
    ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
  else
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
fi
output=$(wine "$probe" 2>/dev/null || true)
wineserver -k 2>/dev/null || true
echo "$output"
# The privilege was enabled and the system took the restart.
grep -qx 'restart asked: 1' <<<"$(tr -d '\r' <<<"$output")"
