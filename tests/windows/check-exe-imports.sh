#!/usr/bin/env bash
# Pellucor.exe must be a 32-bit GUI program that imports system DLLs only,
# so it starts on a bare Windows XP SP3 without any runtime installed.
set -euo pipefail
export LC_ALL=C  # objdump translates its labels
exe=$1
dump=$(i686-w64-mingw32-objdump -p "$exe")
fail() { echo "FAIL: $*" >&2; exit 1; }
grep -q 'file format pei-i386' <<<"$dump" || fail "not a PE32 i386 image"
grep -Eq 'Subsystem[[:space:]]+00000002' <<<"$dump" || fail "not a Windows GUI program"
allowed='^(kernel32|user32|gdi32|advapi32|shell32|comdlg32|comctl32|ole32|oleaut32|msvcrt)\.dll$'
while read -r dll; do
  lower=$(tr 'A-Z' 'a-z' <<<"$dll")
  grep -Eq "$allowed" <<<"$lower" || fail "imports $dll"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
# comdlg32 brings the print spooler with it; the program loads it when a
# file dialog opens (platform/file_dialogs.h), not at every start.
if sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | grep -qi '^comdlg32\.dll$'; then
  fail "imports comdlg32.dll at start: open the file dialogs through FileDialogs"
fi
echo "imports: $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
