#!/usr/bin/env python3
"""Whole cycles: Pellucor.exe under Wine stages an operation on a simulated
machine, worked by the cycle driver as a user would, and the simulated
machine then starts until Windows does. Every start must end in Windows,
with no boot loop, and C: must hold what the operation promised.

  cycle.py --list                         the cases
  cycle.py --build DIR --prepare [--slots N]   make the Wine prefix of each slot
  cycle.py --build DIR --case NAME             run one case (exit 0 passed, 1 failed)

Needs an X display ($DISPLAY; scripts/test.sh starts Xvfb). Two cycles run
at once in slots of their own (tests/cycle/cycle_slot.py).
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cycle_slot  # noqa: E402
import user_steps as user  # noqa: E402
from machine import (ADDED_FILE, CHANGED_FILE, REMOVED_FILE, SYSTEM_DRIVE_SIZE, USER_FILES, CycleFailed,  # noqa: E402
                     Machine, Tools, describe_changes)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

IMAGE = "D:\\Ghost\\SysBak.gho"

# D: of a set size for C: with LARGE_FILE on it (an image of about 4.2 MiB
# that does not compress): room for one image and more than the 1 MiB that
# the program takes for a full drive, but not for two; or not for one.
LARGE_FILE = "Documents and Settings/Owner/My Documents/holiday.avi"
SMALL_DATA_DRIVE = "6M"
TINY_DATA_DRIVE = "2M"


def add_large_file(m):
    m.write_file(LARGE_FILE, random.Random(7).randbytes(4 << 20))


def check(condition, what):
    if not condition:
        raise CycleFailed(what)


def expect_same(before, after, what, restaged=False):
    """`restaged`: the payload files were written again since, which gives
    them the attributes of a staging; their bytes must still be the same."""
    if restaged:
        before, after = without_payload_attributes(before), without_payload_attributes(after)
    changes = describe_changes(before, after)
    check(not changes, what + ", but:\n  " + "\n  ".join(changes))


PAYLOADS = ("avldr.bin", "avlgo.sys", "ghost.img")


def without_payload_attributes(snapshot):
    return {k: (v[0], None) if k.lower() in PAYLOADS else v for k, v in snapshot.items()}


def user_files(snapshot):
    """The user's own part of C:: what Pellucor never stages."""
    staged = ("boot.ini", "avldr.bin", "avlgo.sys", "ghost.img", "ghost\\")
    return {k: v for k, v in snapshot.items() if not k.lower().startswith(staged)}


def change_files_in_windows(m):
    """What the user does in Windows between two starts."""
    m.write_file(CHANGED_FILE, b"Quarterly report, overwritten by mistake\r\n")
    m.write_file(ADDED_FILE, b"MZ unwanted\r\n")
    os.remove(os.path.join(m.partition(1), REMOVED_FILE))


def boot_ini_entries(m):
    """The keys of [operating systems] in order, and the section's values."""
    entries, section = [], ""
    for line in m.boot_ini().splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line.lower()
        elif "=" in line and section == "[operating systems]":
            entries.append(line.split("=", 1))
    return entries


def boot_ini_value(m, key):
    match = re.search(r"^%s=(.*)$" % re.escape(key), m.boot_ini(), re.M | re.I)
    return match.group(1).strip() if match else None


def restore_menu_choice(m):
    """The boot menu's number of the restore entry; it must be there."""
    for number, (key, value) in enumerate(boot_ini_entries(m), 1):
        if key.lower() == "c:\\avldr.bin":
            check(value.strip('"') == user.RESTORE, "the boot menu's Avldr.bin entry reads " + value)
            return number
    raise CycleFailed("boot.ini has no restore entry:\n" + m.boot_ini())


def expect_windows_default(m, timeout=None):
    check((boot_ini_value(m, "default") or "").lower().startswith("multi("),
          "boot.ini does not start Windows by default:\n" + m.boot_ini())
    if timeout is not None:
        check(boot_ini_value(m, "timeout") == timeout, "boot.ini's timeout is not %s:\n%s" % (timeout, m.boot_ini()))


def starts(trace):
    return trace.count("\n=== Start ")


def log(line):
    print(line, flush=True)


def run(m, steps):
    log("-- the program: " + ", ".join(s[0] for s in steps))
    # Each window the user saw is kept beside the machine, for a look when a
    # cycle fails.
    m.run_program(steps, log, pictures=os.path.join(m.dir, "pictures"))


def boot(m, what, boot_choices=(), menu=(), expect_starts=None):
    trace = m.boot(boot_choices, menu)
    n = starts(trace)
    log("-- %s: Windows started after %d start%s" % (what, n, "" if n == 1 else "s"))
    if expect_starts is not None:
        check(n == expect_starts, "%s took %d starts, not %d:\n%s" % (what, n, expect_starts, trace[-3000:]))
    return trace


def backup_has_run(m, image=IMAGE, timeout="3"):
    """After the start that ran a backup: the image, the restore entry,
    Windows by default."""
    check(os.path.isfile(m.host_path(image)), image + " was not written")
    expect_windows_default(m, timeout)
    return restore_menu_choice(m)


# --- the cases ------------------------------------------------------------
# Each takes a fresh machine (C: in the given file system, D: FAT32, E: a
# CD-ROM) already mapped into Wine with no recorded image.

def backup_then_restore_from_menu(m):
    before = m.snapshot()
    run(m, user.opening() + user.backup(IMAGE, timeout="3") + user.closing())
    check(boot_ini_value(m, "default") == "C:\\Avldr.bin", "the backup is not staged:\n" + m.boot_ini())
    boot(m, "the backup's start", expect_starts=2)
    choice = backup_has_run(m)
    backed_up = m.snapshot()
    expect_same(user_files(before), user_files(backed_up), "the backup's start left the user's files alone")

    change_files_in_windows(m)
    boot(m, "the start into the restore menu", boot_choices=[choice], menu=["wait"], expect_starts=2)
    expect_same(backed_up, m.snapshot(), "the restore menu brought C: back as it was backed up")


def restore_staged_while_menu_exists(m):
    # The menu restores the last backup; the user chooses an older image.
    first = "D:\\Ghost\\First.gho"
    run(m, user.opening() + user.backup(first) + user.closing())
    boot(m, "the first backup's start")
    backup_has_run(m, first)
    at_first = m.snapshot()

    change_files_in_windows(m)
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    boot(m, "the second backup's start")
    backup_has_run(m, IMAGE)

    run(m, user.opening() + user.restore_from_fixed_drive(first) + user.closing())
    boot(m, "the restore's start")
    expect_same(at_first, m.snapshot(), "the chosen image " + first + " was restored")


def full_undo_then_start(m):
    before = m.snapshot()
    run(m, user.opening() + user.backup(IMAGE) + user.undo(user.BACKUP, full=True) + user.closing())
    expect_same(before, m.snapshot(), "the full undo left C: as before the staging")
    boot(m, "the start after the undo", expect_starts=1)
    expect_same(before, m.snapshot(), "Windows started as before the staging")


def partial_undo_then_start(m):
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    boot(m, "the backup's start")
    backup_has_run(m)
    with_menu = m.snapshot()

    run(m, user.opening() + user.backup(IMAGE, image_exists=True) + user.undo(user.BACKUP, full=False)
        + user.closing())
    # The program's start before the undo read the record of the backup
    # that had run (ghost\target.chk) and removed it, as it does once.
    # The image holds it, as it was when the dump ran.
    read_at_start = {k: v for k, v in with_menu.items() if k.lower() != "ghost\\target.chk"}
    expect_same(read_at_start, m.snapshot(), "the partial undo left C: with its restore menu as before",
                restaged=True)
    boot(m, "the start after the undo", expect_starts=1)

    change_files_in_windows(m)
    boot(m, "the start into the restore menu", boot_choices=[restore_menu_choice(m)], menu=["r"])
    expect_same(with_menu, m.snapshot(), "the restore menu still restores the backup")


def restore_from_cdrom(m):
    installed = m.snapshot()
    m.image_of_partition(1, os.path.join(m.drive("E"), "SysBak.gho"))
    check(m.is_read_only("E:\\SysBak.gho"), "the image on the CD-ROM is not read-only, as a disc gives it")
    change_files_in_windows(m)

    copy = "D:\\Ghost\\FromCd.gho"
    run(m, user.opening() + user.restore_from_cdrom("E:\\SysBak.gho", copy) + user.closing())
    with open(os.path.join(m.drive("E"), "SysBak.gho"), "rb") as a, open(m.host_path(copy), "rb") as b:
        check(a.read() == b.read(), "the copy " + copy + " differs from the image on the CD")
    boot(m, "the restore's start")
    expect_same(installed, m.snapshot(), "the image from the CD was restored")


def second_staging_before_first_ran(m):
    before = m.snapshot()
    first = "D:\\Ghost\\First.gho"
    run(m, user.opening() + user.backup(first, timeout="3", tag="first")
        + user.backup(IMAGE, timeout="7", tag="second") + user.closing())
    boot(m, "the start", expect_starts=2)
    check(not os.path.exists(m.host_path(first)), "the first backup ran: " + first + " exists")
    choice = backup_has_run(m, IMAGE, timeout="7")
    check(len(boot_ini_entries(m)) == 2, "boot.ini lists more than Windows and the restore entry:\n" + m.boot_ini())
    backed_up = m.snapshot()
    expect_same(user_files(before), user_files(backed_up), "the user's files stayed")

    change_files_in_windows(m)
    boot(m, "the start into the restore menu", boot_choices=[choice], menu=["wait"])
    expect_same(backed_up, m.snapshot(), "the restore menu restored the second image")


def startup_offer_then_menu(m):
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    boot(m, "the backup's start")
    backup_has_run(m)
    backed_up = m.snapshot()

    # Windows is installed anew on C:; D: and the user's settings stay.
    image = m.host_path(IMAGE)
    kept = m.dir + "-kept.gho"
    shutil.copyfile(image, kept)
    m.create(system_fs=m.system_fs)
    os.makedirs(os.path.dirname(m.host_path(IMAGE)), exist_ok=True)
    shutil.copyfile(kept, m.host_path(IMAGE))
    m.map_into_wine(forget_recorded_image=False)
    check(boot_ini_value(m, "C:\\Avldr.bin") is None, "the new boot.ini already lists the restore entry")

    run(m, user.opening(offer_image=IMAGE, timeout="5") + user.closing())
    expect_windows_default(m, "5")
    choice = restore_menu_choice(m)
    boot(m, "the start into the restore menu", boot_choices=[choice], menu=["r"])
    expect_same(backed_up, m.snapshot(), "the offered restore menu restored the backup")


def change_more_files_in_windows(m):
    """A second round of changes, after change_files_in_windows."""
    m.write_file(CHANGED_FILE, b"Quarterly report, draft 3\r\n")
    m.write_file("Documents and Settings/Owner/Desktop/later.txt", b"written after the last backup\r\n")


def restore_menu_restores(m, expected, what):
    """Windows changes C:, the next start takes the restore entry and its
    menu's countdown runs out: C: must be `expected` again."""
    change_more_files_in_windows(m)
    boot(m, "the start into the restore menu", boot_choices=[restore_menu_choice(m)], menu=["wait"])
    expect_same(expected, m.snapshot(), what, restaged=True)


OLD_IMAGE = "D:\\Ghost\\Old.gho"


def two_backups(m):
    """An older image Old.gho, then the last good image SysBak.gho with the
    restore menu for it; C: as that last backup saved it."""
    run(m, user.opening() + user.backup(OLD_IMAGE) + user.closing())
    boot(m, "the older backup's start")
    backup_has_run(m, OLD_IMAGE)
    change_files_in_windows(m)
    run(m, user.opening(offer_image=None) + user.backup(IMAGE) + user.closing())
    boot(m, "the last backup's start")
    backup_has_run(m, IMAGE)
    return m.snapshot()


def undone_backup(m, target, image_exists, later_run):
    last_good = two_backups(m)
    steps = user.opening() + user.backup(target, image_exists=image_exists)
    if later_run:
        run(m, steps + user.closing())
        # Over an existing image the start-up check finds the recorded image
        # and offers the menu for it (a backup is pending); it is declined.
        steps = user.pending_at_start(user.BACKUP, offer_image=target if image_exists else None)
    run(m, steps + user.undo(user.BACKUP, full=False) + user.closing())
    boot(m, "the start after the undo", expect_starts=1)
    restore_menu_restores(m, last_good, "the restore menu restored the last good image " + IMAGE)


def undone_backup_over_older_image(m):
    undone_backup(m, OLD_IMAGE, image_exists=True, later_run=False)


def undone_backup_over_older_image_in_a_later_run(m):
    undone_backup(m, OLD_IMAGE, image_exists=True, later_run=True)


def undone_backup_to_a_new_path_in_a_later_run(m):
    undone_backup(m, "D:\\Ghost\\New.gho", image_exists=False, later_run=True)


def failed_backup_full_disk_keeps_earlier_image(m):
    add_large_file(m)
    first = "D:\\Ghost\\First.gho"
    run(m, user.opening() + user.backup(first) + user.closing())
    boot(m, "the first backup's start")
    backup_has_run(m, first)
    at_first = m.snapshot()
    # The second image does not fit beside the first one.
    run(m, user.opening() + user.backup(IMAGE, space_question=True) + user.closing())
    boot(m, "the failing backup's start")
    # The boot-time side gave the menu back its earlier image before the
    # program runs again.
    check(boot_ini_value(m, "C:\\Avldr.bin") is not None,
          "the failed backup took the restore entry:\n" + m.boot_ini())
    run(m, user.failed_backup_at_start(IMAGE, earlier_image=first) + user.opening()
        + user.closing())
    restore_menu_restores(m, at_first, "the restore menu restored the earlier image " + first)


def failed_first_backup_full_disk_removes_menu(m):
    add_large_file(m)
    before = m.snapshot()
    run(m, user.opening() + user.backup(IMAGE, space_question=True) + user.closing())
    boot(m, "the failing backup's start")
    run(m, user.failed_backup_at_start(IMAGE) + user.opening() + user.closing())
    check(boot_ini_value(m, "C:\\Avldr.bin") is None, "boot.ini still lists the restore entry:\n" + m.boot_ini())
    expect_windows_default(m)
    boot(m, "the next start", expect_starts=1)
    expect_same(user_files(before), user_files(m.snapshot()), "the user's files stayed")
    # Once for each backup: the next program start says nothing more.
    run(m, user.opening() + user.closing())


def failed_backup_image_name_taken_by_folder(m):
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    # Before the next start, a folder takes the image's name.
    os.makedirs(m.host_path(IMAGE))
    boot(m, "the failing backup's start")
    run(m, user.failed_backup_at_start(IMAGE) + user.opening() + user.closing())
    check(boot_ini_value(m, "C:\\Avldr.bin") is None, "boot.ini still lists the restore entry:\n" + m.boot_ini())
    boot(m, "the next start", expect_starts=1)


def lost_staged_files_reach_windows(lost, with_menu):
    """A staged backup whose `lost` file (below C:) is deleted before the
    restart: the start says the operation cannot run, puts boot.ini back
    and reaches Windows at the next restart, with the menu of before."""
    def case(m):
        if with_menu:
            run(m, user.opening() + user.backup(OLD_IMAGE) + user.closing())
            boot(m, "the first backup's start")
            backup_has_run(m, OLD_IMAGE)
        menu_before = boot_ini_value(m, "C:\\Avldr.bin")
        run(m, user.opening() + user.backup(IMAGE, image_exists=with_menu and IMAGE == OLD_IMAGE)
            + user.closing())
        path = os.path.join(m.partition(1), *lost.split("\\"))
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
        trace = boot(m, "the start with " + lost + " gone", expect_starts=2)
        check("找不到暂存的文件" in trace, "the start did not say the operation cannot run")
        expect_windows_default(m, "3" if with_menu else None)
        check(boot_ini_value(m, "C:\\Avldr.bin") == menu_before,
              "boot.ini's restore entry is not the one of before:\n" + m.boot_ini())
        boot(m, "the next start", expect_starts=1)
    return case


def nothing_said_at_start(m):
    """The program's start says nothing of the last backup: no message box
    before the main window (the driver fails on a box it was not told of)."""
    run(m, user.opening() + user.closing())


def add_machine_setting(m, line):
    with open(os.path.join(m.dir, "machine.conf"), "a") as f:
        f.write(line + "\n")


def completed_backup_keeps_its_menu(after):
    """A backup the imaging tool completed keeps its restore menu whatever
    `after` does to the image's drive, its letter or the DOS clock before
    the program's next start: nothing is said and the menu restores it."""
    def case(m):
        if after == "clock":
            # A DOS clock an hour behind Windows': FAT keeps local times.
            add_machine_setting(m, "dos-clock-offset -1h")
        run(m, user.opening() + user.backup(IMAGE) + user.closing())
        boot(m, "the backup's start")
        backup_has_run(m)
        at_backup = m.snapshot()
        if after == "full":
            # The image's drive fills up after the backup.
            with open(m.host_path("D:\\filler.bin"), "wb") as f:
                try:
                    while True:
                        f.write(b"\0" * (1 << 16))
                        f.flush()
                except OSError:
                    pass
        elif after == "letter":
            remap_letters(m, ["C fixed disk1/part1 %s size=%s" % (m.system_fs, SYSTEM_DRIVE_SIZE),
                              "G fixed disk1/part2 FAT32", "E cdrom cdrom1"])
        nothing_said_at_start(m)
        check(boot_ini_value(m, "C:\\Avldr.bin") is not None, "the restore entry is gone:\n" + m.boot_ini())
        restore_menu_restores(m, at_backup, "the restore menu restored the completed backup")
    return case


def failed_backup_told_after_space_was_freed(m):
    """The dump fails on a full disk; the user frees space before the
    program's next start, which still says so, from the record."""
    add_large_file(m)
    run(m, user.opening() + user.backup(IMAGE, space_question=True) + user.closing())
    boot(m, "the failing backup's start")
    check(boot_ini_value(m, "C:\\Avldr.bin") is None,
          "a failed first backup left a restore entry:\n" + m.boot_ini())
    if os.path.exists(m.host_path(IMAGE)):
        os.remove(m.host_path(IMAGE))
    run(m, user.failed_backup_at_start(IMAGE) + user.opening() + user.closing())


def backup_over_read_only_image_on_ntfs_data_drive(m):
    """D: is NTFS, which DOS reaches only through the file-system driver,
    gone when the imaging tool runs: a read-only, hidden, system image (a
    copy off a CD keeps its read-only bit) is unlocked by the staging, so the
    dump replaces it and the menu restores the new image."""
    make_machine(m, m.system_fs, "NTFS")
    for name, content in USER_FILES.items():
        m.write_file(name, content)
    m.map_into_wine()
    image = m.host_path(IMAGE)
    os.makedirs(os.path.dirname(image), exist_ok=True)
    with open(image, "wb") as f:
        f.write(b"an image from a CD")
    os.setxattr(image, "user.DOSATTRIB", b"0x7")
    os.chmod(image, 0o444)
    run(m, user.opening() + user.backup(IMAGE, image_exists=True) + user.closing())
    boot(m, "the backup's start")
    backup_has_run(m)
    at_backup = m.snapshot()
    nothing_said_at_start(m)
    restore_menu_restores(m, at_backup, "the restore menu restored the new image")


def restored_image_with_an_older_staging_says_nothing(m):
    """C: restored from an image holds the saved target of the staging that
    made it; the program's next start has no record of that staging and
    says nothing, changes nothing."""
    at_first = two_backups(m)
    nothing_said_at_start(m)
    restore_menu_restores(m, at_first, "the restore menu restored the last backup")
    nothing_said_at_start(m)
    check(boot_ini_value(m, "C:\\Avldr.bin") is not None, "the restore entry is gone:\n" + m.boot_ini())


def failed_restore_from_menu_is_told(m):
    """The menu's image is damaged: the imaging tool fails, the machine
    starts Windows, and the program's next start says so, once."""
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    boot(m, "the backup's start")
    backup_has_run(m)
    nothing_said_at_start(m)
    image = m.host_path(IMAGE)
    os.chmod(image, 0o644)
    with open(image, "r+b") as f:
        f.truncate(1000)
    trace = boot(m, "the start into the restore menu", boot_choices=[restore_menu_choice(m)], menu=["wait"])
    check("Invalid image file" in trace, "the imaging tool did not fail on the damaged image")
    run(m, user.menu_restore_failed_at_start(IMAGE) + user.opening() + user.closing())
    nothing_said_at_start(m)


def error_while_staging_keeps_menu(m):
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    boot(m, "the backup's start")
    backup_has_run(m)
    with_menu = m.snapshot()
    # ghost.bat cannot be written where a folder takes its name.
    os.makedirs(os.path.join(m.partition(1), "ghost", "ghost.bat"))
    run(m, user.opening() + user.backup("D:\\Ghost\\Other.gho", error="*") + user.closing())
    os.rmdir(os.path.join(m.partition(1), "ghost", "ghost.bat"))
    boot(m, "the start after the failed staging", expect_starts=1)
    restore_menu_restores(m, with_menu, "the restore menu restored the image it had before")


def remap_letters(m, lines):
    """Gives the machine's drives other letters (machine.conf lines, "C
    fixed disk1/part1 NTFS"), as PCs have them, and maps them into Wine."""
    m.stop_wine()
    with open(os.path.join(m.dir, "machine.conf"), "w") as f:
        f.write("# LETTER KIND DIR [FILESYSTEM [logical]]\n" + "\n".join(lines) + "\n")
    m.map_into_wine()


def make_machine(m, *parts):
    """A fresh machine with these partitions (file systems, in order) and a
    CD-ROM drive."""
    m.remove()
    args = [m.tools.sim, "create", m.dir]
    for number, fs in enumerate(parts, 1):
        # Partition 1 is a disk of its own size, as Machine.create makes it.
        args += ["--part", fs + (":size=" + SYSTEM_DRIVE_SIZE if number == 1 else "")]
    subprocess.run(args + ["--cdrom"], check=True, stdout=subprocess.DEVNULL)
    m.mount_sized_partitions()


def cdrom_at_d_backup_to_e(m):
    """A PC set up from CD: the CD-ROM drive took D:, the data partition
    (partition 2) is E:, and F: (partition 3) holds an image of its own,
    F:\\Ghost\\SysBak.gho. The backup's script finds its image by the path
    below the root, so the same path on E: is refused; another lands on
    partition 2, leaves F: alone, and the menu restores it."""
    make_machine(m, m.system_fs, "FAT32", "FAT32")
    for name, content in USER_FILES.items():
        m.write_file(name, content)
    remap_letters(m, ["C fixed disk1/part1 " + m.system_fs, "D cdrom cdrom1",
                      "E fixed disk1/part2 FAT32", "F fixed disk1/part3 FAT32"])
    f_image = m.host_path("F:\\Ghost\\SysBak.gho")
    os.makedirs(os.path.dirname(f_image), exist_ok=True)
    m.image_of_partition(1, f_image)
    f_before = m.snapshot(3)
    before = m.snapshot()

    same = "E:\\Ghost\\SysBak.gho"
    refusal = ("F:\\Ghost\\SysBak.gho与镜像文件的目录和文件名相同，重启后DOS下的批处理只按目录和"
               "文件名查找镜像文件，会改动这个文件，不能执行" + user.BACKUP + "！请换一个目录或文件名。")
    run(m, user.opening() + user.backup_refused(same, "镜像路径重复", refusal) + user.closing())
    expect_same(before, m.snapshot(), "the refused backup left C: alone")
    check(not os.path.exists(os.path.join(m.partition(2), "Ghost")), "the refused backup made E:\\Ghost")

    image = "E:\\Ghost\\Xp.gho"
    run(m, user.opening() + user.backup(image, timeout="3") + user.closing())
    with open(os.path.join(m.partition(1), "ghost", "ghost.bat"), "rb") as f:
        ghost_bat = f.read()
    check(b"dst=1:2\\Ghost\\Xp.gho" in ghost_bat,
          "ghost.bat does not name partition 2:\n" + ghost_bat.decode("gbk", "replace"))
    boot(m, "the backup's start", expect_starts=2)
    choice = backup_has_run(m, image)
    check(os.path.isfile(os.path.join(m.partition(2), "Ghost", "Xp.gho")), "the image is not on partition 2")
    expect_same(f_before, m.snapshot(3), "F:'s own image and files stayed as they were")
    backed_up = m.snapshot()
    expect_same(user_files(before), user_files(backed_up), "the backup's start left the user's files alone")

    change_files_in_windows(m)
    boot(m, "the start into the restore menu", boot_choices=[choice], menu=["wait"], expect_starts=2)
    expect_same(backed_up, m.snapshot(), "the restore menu brought C: back as it was backed up")


def windows_on_partition_2_is_refused(m):
    """An OEM partition first (B: here, so that Wine numbers C: partition 2):
    the boot chain could not start the boot image, so the run refuses and
    writes nothing."""
    make_machine(m, "FAT32", m.system_fs, "FAT32")
    remap_letters(m, ["B fixed disk1/part1 FAT32", "C fixed disk1/part2 " + m.system_fs,
                      "D fixed disk1/part3 FAT32"])
    before = [m.snapshot(n) for n in (1, 2, 3)]
    refusal = ("系统盘C:不是硬盘上的第一个分区，重启后引导程序只能从第一个分区启动DOS，"
               "电脑将停在启动过程中，不能执行" + user.BACKUP + "！")
    run(m, user.opening() + user.backup_refused(IMAGE, "系统分区不正确", refusal) + user.closing())
    for n, snapshot in zip((1, 2, 3), before):
        expect_same(snapshot, m.snapshot(n), "partition %d stayed as it was" % n)


# Name, the file system of C:, and the size of D: where it matters.
def restore_brings_back_the_images_record(m):
    """Windows XP keeps the user's registry hive on the system drive, so a
    restore puts back the record of the last backup that the image holds
    (machine.py keeps Wine's user hive there in its place). Here C: goes
    back to an image made before any backup, and the program's next start
    finds no record: it must not offer the restore menu for the backup made
    since."""
    cd_image = os.path.join(m.drive("E"), "SysBak.gho")
    m.image_of_partition(1, cd_image)  # C: as installed: its hive holds no record
    run(m, user.opening() + user.backup(IMAGE) + user.closing())
    boot(m, "the backup's start")
    backup_has_run(m)
    check(m.hive_holds(IMAGE), "the hive on C: lacks the record of " + IMAGE)

    copy = "D:\\Ghost\\FromCd.gho"
    run(m, user.opening() + user.restore_from_cdrom("E:\\SysBak.gho", copy) + user.closing())
    boot(m, "the restore's start")
    check(not m.hive_holds(IMAGE), "the restored hive on C: still records " + IMAGE)
    check(boot_ini_value(m, "C:\\Avldr.bin") is None, "the restored boot.ini lists the restore entry")
    # With the record gone the start-up check has nothing to offer, though
    # the image it named is still on D:.
    check(os.path.isfile(m.host_path(IMAGE)), IMAGE + " is gone")
    run(m, user.opening() + user.closing())


CASES = [
    ("backup_then_restore_from_menu_ntfs", backup_then_restore_from_menu, "NTFS"),
    ("backup_then_restore_from_menu_fat32", backup_then_restore_from_menu, "FAT32"),
    ("restore_staged_while_menu_exists_ntfs", restore_staged_while_menu_exists, "NTFS"),
    ("full_undo_then_start_fat32", full_undo_then_start, "FAT32"),
    ("partial_undo_then_start_ntfs", partial_undo_then_start, "NTFS"),
    ("restore_from_cdrom_fat32", restore_from_cdrom, "FAT32"),
    ("restore_from_cdrom_ntfs", restore_from_cdrom, "NTFS"),
    ("second_staging_before_first_ran_ntfs", second_staging_before_first_ran, "NTFS"),
    ("startup_offer_then_menu_ntfs", startup_offer_then_menu, "NTFS"),
    ("undone_backup_over_older_image_ntfs", undone_backup_over_older_image, "NTFS"),
    ("undone_backup_over_older_image_fat32", undone_backup_over_older_image, "FAT32"),
    ("undone_backup_over_older_image_in_a_later_run_ntfs", undone_backup_over_older_image_in_a_later_run,
     "NTFS"),
    ("undone_backup_to_a_new_path_in_a_later_run_fat32", undone_backup_to_a_new_path_in_a_later_run, "FAT32"),
    ("failed_backup_full_disk_keeps_earlier_image_ntfs", failed_backup_full_disk_keeps_earlier_image, "NTFS",
     SMALL_DATA_DRIVE),
    ("failed_backup_full_disk_keeps_earlier_image_fat32", failed_backup_full_disk_keeps_earlier_image, "FAT32",
     SMALL_DATA_DRIVE),
    ("failed_first_backup_full_disk_removes_menu_fat32", failed_first_backup_full_disk_removes_menu, "FAT32",
     TINY_DATA_DRIVE),
    ("failed_backup_image_name_taken_by_folder_ntfs", failed_backup_image_name_taken_by_folder, "NTFS"),
    ("error_while_staging_keeps_menu_ntfs", error_while_staging_keeps_menu, "NTFS"),
    ("lost_tool_reaches_windows_ntfs", lost_staged_files_reach_windows("ghost\\ghost.exe", False), "NTFS"),
    ("lost_ghost_folder_reaches_windows_fat32", lost_staged_files_reach_windows("ghost", True), "FAT32"),
    ("lost_boot_bak_keeps_menu_ntfs", lost_staged_files_reach_windows("ghost\\boot.bak", True), "NTFS"),
    ("completed_backup_on_a_full_drive_keeps_its_menu_fat32", completed_backup_keeps_its_menu("full"), "FAT32",
     SMALL_DATA_DRIVE),
    ("completed_backup_under_another_letter_keeps_its_menu_ntfs", completed_backup_keeps_its_menu("letter"),
     "NTFS"),
    ("completed_backup_an_hour_off_keeps_its_menu_ntfs", completed_backup_keeps_its_menu("clock"), "NTFS"),
    ("failed_backup_told_after_space_was_freed_ntfs", failed_backup_told_after_space_was_freed, "NTFS",
     TINY_DATA_DRIVE),
    ("backup_over_read_only_image_on_ntfs_data_drive_fat32", backup_over_read_only_image_on_ntfs_data_drive,
     "FAT32"),
    ("restored_image_with_an_older_staging_says_nothing_ntfs", restored_image_with_an_older_staging_says_nothing,
     "NTFS"),
    ("failed_restore_from_menu_is_told_fat32", failed_restore_from_menu_is_told, "FAT32"),
    ("cdrom_at_d_backup_to_e_ntfs", cdrom_at_d_backup_to_e, "NTFS"),
    ("windows_on_partition_2_is_refused_ntfs", windows_on_partition_2_is_refused, "NTFS"),
    ("restore_brings_back_the_images_record_ntfs", restore_brings_back_the_images_record, "NTFS"),
]


def machine_for(build, case, slot=None):
    tools = Tools(ROOT, build)
    slot = slot if slot is not None else cycle_slot.slot_from_environment()
    return Machine(tools, os.path.join(build, "cycle", case), cycle_slot.prefix_for(build, slot))


def prepare(build, slots):
    """Slot 0's prefix is made (about 20 s) and copied for the others (a
    second or so): each slot's cycles then find theirs ready."""
    with cycle_slot.slot_held(build, "0"):
        m = machine_for(build, "prepare", "0")
        m.create()
        m.map_into_wine()
        m.stop_wine()
        for slot in map(str, range(1, slots)):
            with cycle_slot.slot_held(build, slot):
                copy = cycle_slot.prefix_for(build, slot)
                shutil.rmtree(copy, ignore_errors=True)
                subprocess.run(["cp", "-a", m.prefix, copy], check=True)


def run_in_a_slot(build, case):
    slot = cycle_slot.slot_from_environment()
    with cycle_slot.slot_held(build, slot), cycle_slot.display_for(slot):
        return run_case(build, case)


def run_case(build, case):
    name, body, system_fs = case[:3]
    data_size = case[3] if len(case) > 3 else None
    m = machine_for(build, name)
    m.system_fs = system_fs
    m.create(system_fs=system_fs, sizes={2: data_size} if data_size else None)
    m.map_into_wine()
    try:
        body(m)
    except CycleFailed as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        m.stop_wine()
    print("passed: " + name)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--prepare", action="store_true")
    parser.add_argument("--case")
    parser.add_argument("--slots", type=int, default=1)
    args = parser.parse_args()
    if args.list:
        print("\n".join(c[0] for c in CASES))
        return 0
    build = os.path.abspath(args.build)
    missing = Tools(ROOT, build).missing()
    if missing:
        print("not built: " + ", ".join(missing))
        return 1
    if not os.environ.get("DISPLAY"):
        print("the cycles need an X display (scripts/test.sh starts Xvfb)")
        return 1

    if args.prepare:
        prepare(build, args.slots)
        return 0

    case = next((c for c in CASES if c[0] == args.case), None)
    if not case:
        print("no case " + str(args.case))
        return 1
    return run_in_a_slot(build, case)


if __name__ == "__main__":
    sys.exit(main())
