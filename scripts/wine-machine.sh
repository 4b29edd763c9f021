#!/usr/bin/env bash
# Makes a Wine prefix that sees a machine directory's drives:
#   wine-machine.sh MACHINE_DIR PREFIX_DIR [MORE.reg]
# MORE.reg (REGEDIT4 lines without the header) is imported with the drives,
# which saves a start of Wine's registry editor.
# MACHINE_DIR/machine.conf lists one drive a line: LETTER KIND DIR [FS [logical]];
# lines of the simulated machine's own settings (a first word longer than a
# letter) are no drives.
# The prefix is made under zh_CN.UTF-8 so the ANSI code page is 936, and the
# dialog fonts are mapped to one with Chinese glyphs.
set -euo pipefail
machine=$(realpath "$1")
prefix=$(realpath -m "$2")
conf="$machine/machine.conf"
[ -f "$conf" ] || { echo "wine-machine: no $conf" >&2; exit 2; }

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

reg_file=$(mktemp --suffix=.reg)
trap 'rm -f "$reg_file"' EXIT
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in "SimSun" "NSimSun" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "MS Sans Serif"; do
    printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
  done
  if [ -n "${3:-}" ]; then printf '\r\n'; cat "$3"; fi
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\r\n'
} >"$reg_file"

# Every drive but Wine's own z: (the Unix root) is ours; C: moves to the
# machine's system partition, with Wine's windows directory linked in so
# Wine still finds its system files there.
windows_dir="$prefix/drive_c/windows"
find "$prefix/dosdevices" -maxdepth 1 -name '?:' ! -name 'z:' -exec rm -f {} +
while read -r letter kind dir _fs; do
  case "$letter" in ''|\#*) continue ;; ?) ;; *) continue ;; esac
  l=$(echo "$letter" | tr 'A-Z' 'a-z')
  mkdir -p "$machine/$dir"
  ln -sfn "$machine/$dir" "$prefix/dosdevices/$l:"
  case "$kind" in
    fixed) type=hd ;;
    cdrom) type=cdrom ;;
    removable) type=floppy ;;
    network) type=network ;;
    ramdisk) type=ramdisk ;;
    *) echo "wine-machine: unknown kind $kind" >&2; exit 2 ;;
  esac
  printf '"%s:"="%s"\r\n' "$l" "$type" >>"$reg_file"
done <"$conf"
# Its users folder is linked as well, so the profile folders Wine makes
# when a program starts stay in the prefix and off the machine's C:.
for dir in windows users; do
  if [ -d "$prefix/drive_c/$dir" ] && [ ! -e "$prefix/dosdevices/c:/$dir" ]; then
    ln -s "$prefix/drive_c/$dir" "$prefix/dosdevices/c:/$dir"
  fi
done
# The shell's namespace starts at the user's Desktop folder; without it the
# file dialogs open with no folder view and accept no name.
for user_dir in "$prefix"/drive_c/users/*/; do
  user=$(basename "$user_dir")
  [ -d "$user_dir/Desktop" ] && mkdir -p "$prefix/dosdevices/c:/users/$user/Desktop"
done
# Wine draws the title-bar buttons with Marlett; without it they show as
# the letters "0 1 r".
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$windows_dir/Fonts"
  cp -f /usr/share/wine/fonts/marlett.ttf "$windows_dir/Fonts/"
fi
wine regedit "$reg_file" >/dev/null 2>&1
# Asked to end, the server writes the registry out at once; left alone it
# would wait its 3 s for another program first.
wineserver -k15
wineserver -w
