#!/usr/bin/env python3
"""The whole loop on a simulated machine, for a person to watch: what
scripts/run.sh shows after building.

  demo.py --build DIR [--watch]

Makes a fresh machine (C: NTFS with Windows XP and the user's files, D:
FAT32, E: a CD-ROM holding an image), maps it into a Wine prefix of its own,
and runs Pellucor.exe in Wine's virtual desktop: it stages a backup to
D:\\Ghost\\SysBak.gho. Without --watch the cycle driver clicks; with it the
person at $DISPLAY does, told what to press. Then the simulated machine
starts and runs the backup; a file on C: changes in "Windows"; the next
start takes "还原系统" in the boot menu and the restore menu restores C:.
Everything goes to DIR/demo: pictures of the program's windows and of the
DOS screens, and the full trace of each start.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dos_screens  # noqa: E402
import user_steps as user  # noqa: E402
from machine import (ADDED_FILE, CHANGED_FILE, REMOVED_FILE, USER_FILES, CycleFailed,  # noqa: E402
                     Machine, Progress, Tools, describe_changes)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IMAGE = "D:\\Ghost\\SysBak.gho"


def say(text=""):
    print(text, flush=True)


def heading(text):
    say()
    say(text)
    say("-" * len(text.encode("gbk")))


def show_changes(before, after, indent="   "):
    changes = describe_changes(before, after)
    for line in changes[:14]:
        say(indent + line)
    if len(changes) > 14:
        say(indent + "... and %d more" % (len(changes) - 14))
    if not changes:
        say(indent + "(nothing changed)")


# The trace lines a newcomer follows: the starts, what each stage decides,
# how each start ends. Commands and the screen are in the full trace.
STAGE = re.compile(r"^  (?!\s)(?!-->)(.*)$")


def shortened(line, width=118):
    return line if len(line) <= width else line[:width - 3] + "..."


# Which way the boot image's scripts went (RUNGHOST.BAT), by the command
# that only that way runs.
SCRIPT_PATHS = [
    (re.compile(r"\] call gr\.bat", re.I), "the restore-menu path: the menu tool asks, Restore.bat restores"),
    (re.compile(r"\] \(if\) goto check", re.I),
     "the pending-operation path: boot.bak becomes boot.ini, then ghost.bat runs"),
    (re.compile(r"\] call ghost\.bat", re.I), "the one-time path: boot.chk becomes boot.ini, then ghost.bat runs"),
]


def script_path(commands):
    for pattern, name in SCRIPT_PATHS:
        if any(pattern.search(c) for c in commands):
            return name
    return None


def short_trace(trace):
    lines = []
    commands = []
    for line in trace.splitlines():
        if line.startswith("    > "):
            commands.append(line)
        if line.startswith("=== Start"):
            lines.append(line.strip("= ").replace("Start", "start"))
            commands = []
        elif line.startswith("  --> "):
            path = script_path(commands)
            if path:
                lines.append("   boot-time scripts: " + path)
            lines.append("   => " + line[6:])
        elif line.startswith("result:"):
            lines.append(line)
        else:
            stage = STAGE.match(line)
            if stage and not stage.group(1).startswith(("DOS: no stand-in", "files changed")):
                lines.append(shortened("   " + stage.group(1)))
    return lines


def boot(m, out, number, title, **kwargs):
    heading(title)
    with Progress("the simulated machine starts"):
        trace = m.boot(**kwargs)
    log = os.path.join(out, "start-%d.log" % number)
    with open(log, "w", encoding="utf-8") as f:
        f.write(trace)
    for line in short_trace(trace):
        say("   " + line)
    pictures = dos_screens.save_screens(trace, os.path.join(out, "pictures"), "dos%d" % number)
    say("   full trace: " + os.path.relpath(log, ROOT))
    for png in pictures:
        say("   DOS screen: " + os.path.relpath(png, ROOT))
    return trace


def convert_pictures(pictures):
    """The driver keeps bitmaps; PNG is what people open."""
    written = []
    for bmp in sorted(glob.glob(os.path.join(pictures, "*.bmp"))):
        png = bmp[:-4] + ".png"
        subprocess.run(["convert", bmp, png], check=True)
        os.remove(bmp)
        written.append(png)
    return written


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--watch", action="store_true", help="the person at $DISPLAY clicks")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    tools = Tools(ROOT, build)
    if tools.missing():
        say("not built: " + ", ".join(tools.missing()))
        return 1
    out = os.path.join(build, "demo")
    pictures = os.path.join(out, "pictures")
    shutil.rmtree(pictures, ignore_errors=True)
    os.makedirs(pictures)
    m = Machine(tools, os.path.join(out, "machine"), os.path.join(out, "prefix"))

    say("Pellucor's whole loop on a simulated PC: back up C:, change it, restore it from the boot menu.")
    heading("1. A simulated PC")
    m.create(system_fs="NTFS", data_fs="FAT32", cdrom=True)
    m.image_of_partition(1, os.path.join(m.drive("E"), "SysBak.gho"))
    say("   " + os.path.relpath(m.dir, ROOT) + ":")
    say("   C: partition 1, NTFS: Windows XP (boot.ini, NTLDR, \\WINDOWS) and the user's files:")
    for name in USER_FILES:
        say("        " + name.replace("/", "\\"))
    say("   D: partition 2, FAT32, empty")
    say("   E: CD-ROM drive holding SysBak.gho, an image of C: as installed")
    first = not os.path.exists(os.path.join(m.prefix, "system.reg"))
    with Progress("Wine prefix %s%s" % (os.path.relpath(m.prefix, ROOT), ": making it, about 20 s" if first else "")):
        m.map_into_wine()
    installed = m.snapshot()

    try:
        return show_the_loop(m, out, pictures, installed, args.watch)
    finally:
        m.stop_wine()


def show_the_loop(m, out, pictures, installed, watch):
    heading("2. Pellucor under Wine stages a backup to " + IMAGE)
    if watch:
        say("   Pellucor opens on your display. Do what the lines starting with >> say.")
    else:
        say("   No display of yours: the cycle driver clicks, under Xvfb.")
    steps = user.opening() + user.backup(IMAGE, timeout="3") + user.closing()
    m.run_program(steps, lambda line: say("   " + line), pictures=pictures, watch=watch)
    staged = m.snapshot()
    say("   staged on C: (+ new, ~ changed; R H S = read-only, hidden, system):")
    show_changes(installed, staged, "     ")
    say("   boot.ini now:")
    for line in m.boot_ini().splitlines():
        say("     " + line)
    windows = convert_pictures(pictures)
    for png in windows:
        say("   window: " + os.path.relpath(png, ROOT))
    main_window = [p for p in windows if p.endswith("main-window.png")]
    if main_window:
        shutil.copyfile(main_window[0], os.path.join(out, "pellucor.png"))

    boot(m, out, 1, "3. The next start runs the backup")
    if not os.path.isfile(m.host_path(IMAGE)):
        raise CycleFailed(IMAGE + " was not written")
    backed_up = m.snapshot()
    say("   %s: %d bytes" % (IMAGE, os.path.getsize(m.host_path(IMAGE))))
    say("   C: against before the staging:")
    show_changes(installed, backed_up, "     ")
    say("   boot.ini now, with the restore entry:")
    for line in m.boot_ini().splitlines():
        say("     " + line)

    heading("4. In Windows, files on C: change")
    m.write_file(CHANGED_FILE, b"Quarterly report, overwritten by mistake\r\n")
    m.write_file(ADDED_FILE, b"MZ unwanted\r\n")
    os.remove(os.path.join(m.partition(1), REMOVED_FILE))
    show_changes(backed_up, m.snapshot())

    choice = None
    entries = [l for l in m.boot_ini().splitlines() if "=" in l and not l.lower().startswith(("timeout", "default"))]
    for number, line in enumerate(entries, 1):
        if line.lower().startswith("c:\\avldr.bin"):
            choice = number
    if not choice:
        raise CycleFailed("boot.ini has no restore entry")
    boot(m, out, 2, "5. The next start: 还原系统 in the boot menu, the restore menu restores",
         boot_choices=[choice], menu=["wait"])

    heading("6. C: against the backup")
    changes = describe_changes(backed_up, m.snapshot())
    if changes:
        show_changes(backed_up, m.snapshot())
        raise CycleFailed("C: is not as it was backed up")
    say("   C: is as it was backed up: %d files and folders the same, %s back, %s gone, %s back."
        % (len(backed_up), CHANGED_FILE.split("/")[-1], ADDED_FILE.split("/")[-1], REMOVED_FILE.split("/")[-1]))
    say()
    say("Pictures: " + os.path.relpath(pictures, ROOT) + "   traces: " + os.path.relpath(out, ROOT) + "/start-*.log")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CycleFailed as failure:
        say("FAILED: %s" % failure)
        sys.exit(1)
