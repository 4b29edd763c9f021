#!/usr/bin/env bash
# Prepares the machine the Wine tests run on, once per test run:
#   test-machine.sh BUILD_DIR
# C: is partition 1 (the system drive), D: and F: fixed partitions, E: a
# CD-ROM drive, G: a removable drive, H: a network drive, I: a RAM disk. Z: stays Wine's view of the Unix root,
# a fixed drive that tests only name and never write.
set -euo pipefail
build=$(realpath "$1")
machine="$build/test-machine"
prefix="$build/test-prefix"
# C: is a small disk of its own (a tmpfs, which needs root): Wine reports the
# host's disk for a plain folder, and the program's free-space question
# before a backup weighs the space used on C: against the image drive's.
# With C: on the host's disk that would depend on how full the host is.
bash "$(dirname "$0")/release-mounts.sh" "$machine"
rm -rf "$machine"
# F: is small too, so that the question can be asked for it. Both roots get
# the mode of the other drives' folders: a tmpfs root is writable for
# everyone by default, which Wine reports as Everyone full control, as on a
# data volume formatted by XP, and a restore from F: would ask whether its
# image can be trusted.
mkdir -p "$machine/disk1/part1" "$machine/disk1/part3"
mount -t tmpfs -o size=256m,mode=0755 pellucor-test-c "$machine/disk1/part1"
mount -t tmpfs -o size=64m,mode=0755 pellucor-test-f "$machine/disk1/part3"
cat >"$machine/machine.conf" <<'CONF'
C fixed disk1/part1 FAT32
D fixed disk1/part2 NTFS
E cdrom cdrom1
F fixed disk1/part3 FAT32
G removable removable1
H network network1
I ramdisk ramdisk1
CONF
# The window tests (gui_test.exe, and the programs it starts, which share
# its desktop) and the timeout dialog's tests run in Wine's virtual desktop:
# on the bare X server Wine waits about 2 s for every closed top-level
# window to be withdrawn by a window manager that never answers. The tests
# that type keys through X (gui_keys_test.exe) stay on the bare server: in
# the virtual desktop a key that xdotool sends is now and then not seen, or
# seen after the next one.
cat >"$machine/window-tests.reg" <<'REG'
[HKEY_CURRENT_USER\Software\Wine\AppDefaults\gui_test.exe\Explorer]
"Desktop"="pellucor-tests"

[HKEY_CURRENT_USER\Software\Wine\AppDefaults\timeout_dialog_test.exe\Explorer]
"Desktop"="pellucor-tests"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"pellucor-tests"="1024x768"
REG
# Reuse the prefix of an earlier run when it exists: making one takes long.
bash "$(dirname "$0")/wine-machine.sh" "$machine" "$prefix" "$machine/window-tests.reg"
