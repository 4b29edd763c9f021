"""The run command's scenarios: stories beyond the whole loop, each told
step by step with its own trace, pictures and page
(bash scripts/run.sh --scenario NAME; the list: --list).

Each scenario says what it expects to see. Where the program or the
simulated machine it runs does something else, it says so plainly, with
what it saw, and ends as "differs"; only a machine that does not get back to
Windows, or a program that does not go as the user script says, fails it.
"""

import hashlib
import os
import re
import subprocess

import user_steps as user
from cycle import user_files
from demo_show import (change_files_in_windows, introduce_program, make_demo_machine, map_into_wine,
                       restore_entry_number)
from machine import SYSTEM_DRIVE_SIZE, USER_FILES, CycleFailed, describe_changes

IMAGE = "D:\\Ghost\\SysBak.gho"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def create_machine(m, *drives):
    """A fresh machine with the drives in letter order (pellucor-sim create
    options) and the user's files on C:."""
    m.remove()
    drives = list(drives)
    # C: is a disk of its own size (a tmpfs), as in the cycles: Wine reports
    # the build machine's disk for a plain folder, and the program weighs
    # the space used on C: before a backup.
    if ":size=" not in drives[1]:
        drives[1] += ":size=" + SYSTEM_DRIVE_SIZE
    subprocess.run([m.tools.sim, "create", m.dir] + drives, check=True, stdout=subprocess.DEVNULL)
    m.mount_sized_partitions()
    for name, content in USER_FILES.items():
        m.write_file(name, content)


def staged_lines(m, name):
    """A batch file the program staged on C:, its command lines."""
    path = os.path.join(m.partition(1), "ghost", name)
    for entry in os.listdir(os.path.dirname(path)) if os.path.isdir(os.path.dirname(path)) else []:
        if entry.lower() == name.lower():
            with open(os.path.join(os.path.dirname(path), entry), "rb") as f:
                return [l for l in f.read().decode("gbk").splitlines() if l.strip()]
    return []


def show_imaging_lines(show, m, name):
    """Shows the imaging tool's command lines of a staged batch file;
    returns them."""
    show.say("   C:\\ghost\\%s names the image:" % name)
    lines = [l for l in staged_lines(m, name) if "ghost" in l.lower() and "clone" in l.lower()]
    for line in lines:
        show.say("     " + line)
    return lines


def image_partition(lines):
    """The disk:partition that the dump's destination names, as "1:3"."""
    for line in lines:
        found = re.search(r"mode=pdump\S*,dst=(\d+:\d+)", line, re.I)
        if found:
            return found.group(1)
    return None


def show_record(show, m):
    """The record the boot-time side leaves on C: for Pellucor's next start
    (\\pellucor.ini), as it stands."""
    for name in os.listdir(m.partition(1)):
        if name.lower() == "pellucor.ini":
            with open(os.path.join(m.partition(1), name), "rb") as f:
                lines = [l for l in f.read().decode("gbk", "replace").splitlines() if l.strip()]
            show.say("   C:\\%s, the boot-time side's record for Pellucor's next start:" % name)
            for line in lines:
                show.say("     " + line)
            return lines
    show.say("   C: holds no record of the boot-time side (pellucor.ini)")
    return []


def program_start_says(show, m, watch):
    """Pellucor's next start, answered with the focused button; returns
    what its message boxes said."""
    lines = show.run_program(m, [("notices", "next-start")] + user.closing(), watch)
    return [l for l in lines if "window shown: message box" in l]


def differs(show, what):
    show.say("   !! DIFFERS from what this scenario expects: " + what)
    return "differs: " + what.splitlines()[0]


# --- a restore copied from the CD-ROM E: ----------------------------------

def cd_restore(show, m, watch):
    show.heading("1. A simulated PC with a CD-ROM",
                 "A Windows XP PC whose CD-ROM drive E: holds an image of C: as it was installed.")
    make_demo_machine(show, m, restores_from_cd=True)
    installed = m.snapshot()

    show.heading("2. In Windows, files on C: change",
                 "Later, in Windows, a report is overwritten, a file is deleted and an unwanted program lands on the "
                 "desktop.")
    change_files_in_windows(show, m, installed)

    copy = "D:\\Ghost\\FromCd.gho"
    show.heading("3. Pellucor restores from E:\\SysBak.gho on the CD-ROM, copied to " + copy,
                 "The person chooses 还原系统 and the image on the CD-ROM; Pellucor offers to copy it to a disk "
                 "first, the person picks D:\\Ghost\\FromCd.gho, confirms, and stays in Windows for now.")
    introduce_program(show, watch)
    show.run_program(m, user.opening() + user.restore_from_cdrom("E:\\SysBak.gho", copy) + user.closing(), watch)
    on_cd = os.path.join(m.drive("E"), "SysBak.gho")
    if not os.path.isfile(m.host_path(copy)):
        raise CycleFailed(copy + " was not written")
    same = digest(on_cd) == digest(m.host_path(copy))
    show.say("   %s: %d bytes, %s the image on the CD" % (copy, os.path.getsize(m.host_path(copy)),
                                                         "the same bytes as" if same else "NOT the same as"))
    show_imaging_lines(show, m, "ghost.bat")
    show.boot_ini(m, "boot.ini now:")

    show.boot(m, "4. The next start restores C: from the copy",
              "The PC restarts into DOS by itself and the imaging tool writes C: back from the copy on D:; then "
              "Windows starts.")
    show.heading("5. C: against C: as installed",
                 "C: holds again what the CD-ROM's image holds: the changes are gone.")
    changes = describe_changes(installed, m.snapshot())
    if not same:
        return differs(show, "the copy on D: differs from the image on the CD")
    if changes:
        show.show_changes(installed, m.snapshot())
        return differs(show, "C: is not as the image on the CD holds it")
    show.say("   C: is as the CD's image holds it: the changes are gone.")
    return "passed: C: restored from the CD-ROM's image"


# --- a backup over an older image, undone ---------------------------------

def undone_backup(show, m, watch):
    old = "D:\\Ghost\\Old.gho"
    report = "Documents and Settings/Owner/My Documents/report.txt"
    show.heading("1. A simulated PC with an old image on D:",
                 "A Windows XP PC with an older image of C: in D:\\Ghost\\Old.gho.")
    create_machine(m, "--part", "NTFS", "--part", "FAT32")
    m.write_file(report, b"Quarterly report, an old draft\r\n")
    old_state = user_files(m.snapshot())
    os.makedirs(os.path.dirname(m.host_path(old)), exist_ok=True)
    m.image_of_partition(1, m.host_path(old))
    m.write_file(report, USER_FILES[report])
    show.say("   C: partition 1, NTFS, with the user's files; D: partition 2, FAT32")
    show.say("   %s: an image of C: made long ago, when report.txt was an old draft" % old)
    map_into_wine(show, m)

    show.heading("2. Pellucor stages a backup to " + IMAGE,
                 "The person stages a backup to " + IMAGE + " and stays in Windows.")
    introduce_program(show, watch)
    show.run_program(m, user.opening() + user.backup(IMAGE) + user.closing(), watch)
    show.boot(m, "3. The next start runs the backup; the restore menu restores " + IMAGE,
              "The next start makes the image, and the boot menu offers 还原系统 for it.")
    if not os.path.isfile(m.host_path(IMAGE)):
        raise CycleFailed(IMAGE + " was not written")
    backed_up = user_files(m.snapshot())
    show_imaging_lines(show, m, "Restore.bat")

    show.heading("4. In Windows, files on C: change",
                 "Later, in Windows, files on C: change.")
    change_files_in_windows(show, m, m.snapshot())

    show.heading("5. Pellucor stages a backup over the old image %s, and the user undoes it" % old,
                 "The person stages a backup over the old image, then thinks better of it and presses the undo "
                 "button.")
    show.run_program(m, user.opening() + user.backup(old, image_exists=True, tag="over-old")
                     + user.undo(user.BACKUP, full=False) + user.closing(), watch)
    show.boot_ini(m, "boot.ini now:")
    show_imaging_lines(show, m, "Restore.bat")

    choice = restore_entry_number(m)
    if not choice:
        return differs(show, "boot.ini has no restore entry after the undo")
    show.boot(m, "6. A start into 还原系统: the restore menu restores",
              "At the next start the person picks 还原系统 and lets the restore menu count down.",
              boot_choices=[choice], menu=["wait"])

    show.heading("7. What the restore menu restored",
                 "What the restore menu restored shows which image it used.")
    now = user_files(m.snapshot())
    if not describe_changes(backed_up, now):
        show.say("   C: is as %s made it: the restore menu restores the image before the undone backup." % IMAGE)
        return "passed: the menu restored " + IMAGE
    if not describe_changes(old_state, now):
        return differs(show, "the menu restored %s, the image the undone backup named, not %s: the undo "
                             "left the menu's target on the undone backup's image" % (old, IMAGE))
    show.show_changes(backed_up, now)
    return differs(show, "C: is neither as %s nor as %s made it" % (IMAGE, old))


# --- a CD-ROM lettered between partitions ---------------------------------

def cdrom_between(show, m, watch):
    # Not F:'s own path below the root: the backup's batch file finds its
    # image by that path on every DOS letter, so the program refuses it.
    image = "E:\\Ghost\\Xp.gho"
    theirs = "F:\\Ghost\\SysBak.gho"
    show.heading("1. A simulated PC whose CD-ROM is D:, between C: and the data partitions",
                 "A PC whose CD-ROM drive is D:, so that the data partitions are E: and F:; F: holds an image of its "
                 "own.")
    create_machine(m, "--part", "NTFS", "--cdrom", "--part", "FAT32", "--part", "FAT32")
    os.makedirs(os.path.dirname(m.host_path(theirs)), exist_ok=True)
    m.image_of_partition(1, m.host_path(theirs))
    kept = digest(m.host_path(theirs))
    show.say("   C: partition 1, NTFS; D: CD-ROM drive; E: partition 2, FAT32; F: partition 3, FAT32")
    show.say("   %s: the user's own image, which must stay as it is" % theirs)
    map_into_wine(show, m)

    show.heading("2. Pellucor stages a backup to " + image + ", on partition 2",
                 "The person stages a backup to an image on E:, the second partition, and stays in Windows.")
    introduce_program(show, watch)
    show.run_program(m, user.opening() + user.backup(image) + user.closing(), watch)
    named = image_partition(show_imaging_lines(show, m, "ghost.bat"))

    show.boot(m, "3. The next start runs the backup",
              "The next start makes the image in DOS, where the drive letters are not Windows' ones.")
    show.heading("4. Where the image landed",
                 "The image must be on partition 2 and F:'s own image untouched.")
    on_e = m.host_path(image)
    f_same = os.path.isfile(m.host_path(theirs)) and digest(m.host_path(theirs)) == kept
    show.say("   %s (partition 2): %s" % (image, "%d bytes" % os.path.getsize(on_e) if os.path.isfile(on_e)
                                           else "not there"))
    show.say("   %s (partition 3): %s" % (theirs, "as it was" if f_same else "CHANGED"))
    if not os.path.isfile(on_e) or not f_same:
        return differs(show, "the image did not land on E:'s partition 2 alone: ghost.bat names partition %s "
                             "for it, counting drive letters from D:, the CD-ROM included" % named)
    backed_up = m.snapshot()
    show.heading("5. In Windows, files on C: change",
                 "Later, in Windows, files on C: change.")
    change_files_in_windows(show, m, backed_up)
    choice = restore_entry_number(m)
    if not choice:
        raise CycleFailed("boot.ini has no restore entry")
    show.boot(m, "6. A start into 还原系统: the restore menu restores from partition 2",
              "At the next start the person picks 还原系统 and lets the restore menu count down; it restores from "
              "partition 2.",
              boot_choices=[choice], menu=["wait"])
    show.heading("7. C: against the backup",
                 "C: holds again what it held when it was backed up.")
    if describe_changes(backed_up, m.snapshot()):
        show.show_changes(backed_up, m.snapshot())
        return differs(show, "C: is not as it was backed up")
    show.say("   C: is as it was backed up, from the image on partition 2; F:'s image is untouched.")
    return "passed: the image landed on partition 2 and was restored"


# --- a backup that fails: the image disk is full --------------------------

SYSTEM_DISK_MB = 64
DATA_DISK_MB = 32
DOWNLOAD_MB = 30
PHOTOS = "Documents and Settings/Owner/My Documents/photos.zip"
PHOTOS_MB = 6


def mounted(path):
    with open("/proc/mounts") as f:
        return any(line.split()[1] == os.path.abspath(path) for line in f)


def unmount(path):
    if mounted(path):
        subprocess.run(["umount", path], check=False)


def free_mb(path):
    stat = os.statvfs(path)
    return stat.f_bavail * stat.f_frsize / 1e6


def failed_backup(show, m, watch):
    for number in (1, 2):
        unmount(m.partition(number))
    show.heading("1. A simulated PC whose D: is a %d MB disk" % DATA_DISK_MB,
                 "A PC whose D: is a small disk, and whose C: holds a few megabytes of photos.")
    create_machine(m, "--part", "NTFS:size=%dM" % SYSTEM_DISK_MB, "--part", "FAT32:size=%dM" % DATA_DISK_MB)
    try:
        m.write_file(PHOTOS, os.urandom(PHOTOS_MB << 20))
        show.say("   C: partition 1, NTFS, %d MB, with the user's files and %d MB of photos"
                 % (SYSTEM_DISK_MB, PHOTOS_MB))
        show.say("   D: partition 2, FAT32, %d MB, empty" % DATA_DISK_MB)
        map_into_wine(show, m)
        return failed_backup_story(show, m, watch)
    finally:
        m.stop_wine()
        for number in (1, 2):
            unmount(m.partition(number))


def failed_backup_story(show, m, watch):
    show.heading("2. Pellucor stages a backup to " + IMAGE,
                 "The person stages a backup to " + IMAGE + " and stays in Windows.")
    introduce_program(show, watch)
    show.run_program(m, user.opening() + user.backup(IMAGE) + user.closing(), watch)
    show.boot_ini(m, "boot.ini now:")

    show.heading("3. Before the restart, a %d MB download fills D:" % DOWNLOAD_MB,
                 "Before the restart a large download fills D:, so the image will not fit.")
    download = os.path.join(m.partition(2), "setup.iso")
    try:
        with open(download, "wb") as f:
            for _ in range(DOWNLOAD_MB):
                f.write(b"\0" * (1 << 20))
    except OSError:
        pass  # the disk is full: that is the point
    show.say("   D:\\setup.iso: %.1f MB; D: has %.1f MB free, C:'s files take about %d MB"
             % (os.path.getsize(download) / 1e6, free_mb(m.partition(2)), PHOTOS_MB))

    show.boot(m, "4. The next start runs the backup, and the image disk fills",
              "At the next start the imaging tool runs out of room on D:; the boot-time side notes the failure and "
              "Windows starts.")
    image = m.host_path(IMAGE)
    if os.path.isfile(image):
        show.say("   %s: %d bytes are left, a cut-off image" % (IMAGE, os.path.getsize(image)))
    else:
        show.say("   %s: not there" % IMAGE)
    show_record(show, m)
    show.boot_ini(m, "boot.ini now:")
    menu_after_failure = restore_entry_number(m)
    if menu_after_failure:
        show.say("   boot.ini lists 还原系统, whose restore menu would restore %s" % IMAGE)

    show.heading("5. Pellucor's next start: what it says about the backup",
                 "At its next start Pellucor says that the backup did not finish, and what the boot menu does now.")
    said = program_start_says(show, m, watch)
    show.boot_ini(m, "boot.ini now:")
    if not said:
        return differs(show, "Pellucor said nothing at its start about the failed backup: this build does "
                             "not check the last backup's image at start")
    if not any("SysBak.gho" in l for l in said):
        return differs(show, "Pellucor's message at its start does not name " + IMAGE)
    if restore_entry_number(m):
        show.say("   The restore menu stays: Pellucor put it back on an earlier image.")
    else:
        show.say("   The restore entry is gone: no image is known to be good.")
    return "passed: Pellucor's next start says the backup failed"


# --- a staged file lost before the restart -------------------------------

LOST = "ghost\\ghost.exe"


def lost_files(show, m, watch):
    show.heading("1. A simulated PC", "A Windows XP PC with the user's files on C: and an empty D:.")
    make_demo_machine(show, m)
    installed = m.snapshot()

    show.heading("2. Pellucor stages a backup to " + IMAGE,
                 "The person stages a backup to " + IMAGE + " and stays in Windows for now.")
    introduce_program(show, watch)
    show.run_program(m, user.opening() + user.backup(IMAGE) + user.closing(), watch)
    show.boot_ini(m, "boot.ini now:")

    show.heading("3. Before the restart, a disk cleaner deletes C:\\" + LOST,
                 "Before the restart a cleaning tool deletes the imaging tool that the staging put on C:.")
    os.remove(os.path.join(m.partition(1), *LOST.split("\\")))
    show.say("   C:\\%s is gone; boot.ini still starts the boot image first" % LOST)

    trace = show.boot(m, "4. The next start finds the staged file missing",
                      "The PC starts into DOS as staged, finds a staged file missing, says the operation "
                      "cannot run, puts boot.ini back and starts Windows.")
    said_at_boot = "找不到暂存的文件" in trace
    if said_at_boot:
        show.say("   the DOS screen said: 找不到暂存的文件，本次操作无法执行。")
    show.say("   %s: %s" % (IMAGE, "not there, as expected" if not os.path.isfile(m.host_path(IMAGE))
                            else "%d bytes" % os.path.getsize(m.host_path(IMAGE))))
    show_record(show, m)
    show.boot_ini(m, "boot.ini now:")

    show.heading("5. Pellucor's next start")
    said = program_start_says(show, m, watch)
    if said:
        show.record.story("At its next start Pellucor says what became of the staged backup.")
    else:
        show.say("   Pellucor said nothing at its start.")
        show.record.story("At its next start Pellucor says nothing about the backup that never ran: its main "
                          "window opens as usual.")
    show.heading("6. C: against before the staging",
                 "Nothing was backed up: the user's files on C: are as before, and the boot files the "
                 "staging wrote stay there, out of the way, for a later operation.")
    show.show_changes(installed, m.snapshot())
    if not said_at_boot:
        return differs(show, "the start did not say 找不到暂存的文件，本次操作无法执行。")
    if restore_entry_number(m) or "avldr" in m.boot_ini().lower().split("[operating systems]")[0]:
        return differs(show, "boot.ini still starts the boot image or lists 还原系统:\n" + m.boot_ini())
    return "passed: the start said the staged file is missing and reached Windows"


SCENARIOS = {
    "failed-backup": ("A backup that fails at the next start because the image disk is full, and what "
                      "Pellucor says at its next start", failed_backup),
    "undone-backup": ("A backup over an older image, undone: the restore menu still restores the image "
                      "before it", undone_backup),
    "cdrom-between": ("A CD-ROM lettered between partitions: the image lands on the right partition",
                      cdrom_between),
    "cd-restore": ("A restore copied from the CD-ROM E:", cd_restore),
    "lost-files": ("A staged file deleted before the restart: the start says so and reaches Windows",
                   lost_files),
}
