"""What the run command shows of a run, printed for the person and kept for
its page: headings that start steps, lines, the program's windows under the
cycle driver, and the simulated machine's starts with their DOS screens.
"""

import glob
import os
import re
import subprocess

import dos_screens
import picture_captions
from machine import (ADDED_FILE, CHANGED_FILE, REMOVED_FILE, USER_FILES, CycleFailed, Progress,
                     describe_changes)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The cycle driver's last line when the person ended the run early.
RUN_ENDS = "The run ends here."


class PersonEnded(Exception):
    """The person at the screen closed Pellucor before the run's end."""


class Show:
    def __init__(self, record):
        self.record = record
        self.program_runs = 0
        self.starts = 0

    def say(self, text=""):
        print(text, flush=True)
        self.record.line(text)

    def heading(self, text, story=""):
        """Starts a step; `story` tells it in one plain sentence, what the
        person sees and decides, for the page beside its pictures."""
        print(flush=True)
        print(text, flush=True)
        print("-" * len(text.encode("gbk")), flush=True)
        self.record.step(text)
        if story:
            self.record.story(story)

    def picture(self, png):
        self.record.picture(png, picture_captions.caption(os.path.basename(png)))

    def show_changes(self, before, after, indent="   "):
        changes = describe_changes(before, after)
        for line in changes[:14]:
            self.say(indent + line)
        if len(changes) > 14:
            self.say(indent + "... and %d more" % (len(changes) - 14))
        if not changes:
            self.say(indent + "(nothing changed)")

    def boot_ini(self, m, title):
        self.say("   " + title)
        for line in m.boot_ini().splitlines():
            self.say("     " + line)

    def run_program(self, m, steps, watch):
        """Pellucor under the cycle driver; its windows' pictures are kept as
        PNG, named by this program run. Raises PersonEnded when the person
        closed Pellucor early."""
        self.program_runs += 1
        pictures = os.path.join(self.record.directory, "pictures")
        try:
            lines = m.run_program(steps, lambda line: self.say("   " + line), pictures=pictures, watch=watch)
        except CycleFailed as failure:
            if RUN_ENDS in str(failure):
                raise PersonEnded() from None
            raise
        finally:
            for png in self.convert_pictures(pictures, "program%d-" % self.program_runs):
                self.picture(png)
        return lines

    @staticmethod
    def convert_pictures(pictures, prefix):
        """The driver keeps bitmaps; PNG is what people open."""
        written = []
        for bmp in sorted(glob.glob(os.path.join(pictures, "*.bmp"))):
            png = os.path.join(pictures, prefix + os.path.basename(bmp)[:-4] + ".png")
            subprocess.run(["convert", bmp, png], check=True)
            os.remove(bmp)
            written.append(png)
        return written

    def boot(self, m, title, story="", **kwargs):
        """One start of the machine until Windows starts, shown short; the
        full trace and the DOS screens are kept."""
        self.heading(title, story)
        self.starts += 1
        with Progress("the simulated machine starts"):
            try:
                trace = m.boot(**kwargs)
            finally:
                trace_file = os.path.join(m.dir, "sim", "last-boot.log")
                kept = os.path.join(self.record.directory, "start-%d.log" % self.starts)
                if os.path.isfile(trace_file):
                    with open(trace_file, encoding="utf-8", errors="replace") as f:
                        whole = f.read()
                    with open(kept, "w", encoding="utf-8") as f:
                        f.write(whole)
                    self.record.log(kept)
                    self.keep_screens(whole)
        for line in short_trace(trace):
            self.say("   " + line)
        self.say("   full trace: " + os.path.relpath(kept, ROOT))
        return trace

    def keep_screens(self, trace):
        pictures = os.path.join(self.record.directory, "pictures")
        os.makedirs(pictures, exist_ok=True)
        for png in dos_screens.save_screens(trace, pictures, "dos%d" % self.starts):
            # The page shows the text, not the black around it.
            subprocess.run(["convert", png, "-trim", "+repage", "-bordercolor", "black", "-border", "8", png],
                           check=True)
            self.picture(png)


def make_demo_machine(show, m, restores_from_cd=False):
    """C: NTFS with the user's files, D: FAT32, E: a CD-ROM holding an image
    of C: as installed, mapped into the Wine prefix."""
    m.create(system_fs="NTFS", data_fs="FAT32", cdrom=True)
    m.image_of_partition(1, os.path.join(m.drive("E"), "SysBak.gho"))
    show.say("   " + os.path.relpath(m.dir, ROOT) + ":")
    show.say("   C: partition 1, NTFS: Windows XP (boot.ini, NTLDR, \\WINDOWS) and the user's files:")
    for name in USER_FILES:
        show.say("        " + name.replace("/", "\\"))
    show.say("   D: partition 2, FAT32, empty")
    show.say("   E: CD-ROM drive holding SysBak.gho, an image of C: as installed"
             + ("" if restores_from_cd else " (bash scripts/run.sh --scenario cd-restore restores from it)"))
    map_into_wine(show, m)


def map_into_wine(show, m):
    first = not os.path.exists(os.path.join(m.prefix, "system.reg"))
    with Progress("Wine prefix %s%s" % (os.path.relpath(m.prefix, ROOT), ": making it, about 20 s" if first else "")):
        m.map_into_wine()


def introduce_program(show, watch):
    if watch:
        show.say("   Pellucor opens on your display. Do what the lines starting with >> say.")
    else:
        show.say("   No display of yours: the cycle driver clicks, under Xvfb.")


def change_files_in_windows(show, m, before):
    m.write_file(CHANGED_FILE, b"Quarterly report, overwritten by mistake\r\n")
    m.write_file(ADDED_FILE, b"MZ unwanted\r\n")
    os.remove(os.path.join(m.partition(1), REMOVED_FILE))
    show.show_changes(before, m.snapshot())


def restore_entry_number(m):
    entries = [l for l in m.boot_ini().splitlines() if "=" in l and not l.lower().startswith(("timeout", "default"))]
    for number, line in enumerate(entries, 1):
        if line.lower().startswith("c:\\avldr.bin"):
            return number
    return None


# The trace lines a newcomer follows: the starts, what each stage decides,
# how each start ends. Commands and the screen are in the full trace.
STAGE = re.compile(r"^  (?!\s)(?!-->)(.*)$")

# Which way the boot image's scripts went (RUNGHOST.BAT), by the command
# that only that way runs.
SCRIPT_PATHS = [
    (re.compile(r"\] call gr\.bat", re.I), "the restore-menu path: the menu tool asks, Restore.bat restores"),
    (re.compile(r"\] \(if\) goto check", re.I),
     "the pending-operation path: boot.bak becomes boot.ini, then ghost.bat runs"),
    (re.compile(r"\] call ghost\.bat", re.I), "the one-time path: boot.chk becomes boot.ini, then ghost.bat runs"),
]


def wrapped_line(line, width=118):
    """A long trace line in pieces of at most `width` characters, broken
    at spaces where it can be; the pieces after the first are indented
    under it."""
    indent = " " * (len(line) - len(line.lstrip()) + 3)
    pieces = []
    while len(line) > width:
        cut = line.rfind(" ", len(indent), width)
        if cut <= len(indent):
            cut = width
        pieces.append(line[:cut].rstrip())
        line = indent + line[cut:].lstrip()
    return pieces + [line]


def script_path(commands):
    for pattern, name in SCRIPT_PATHS:
        if any(pattern.search(c) for c in commands):
            return name
    return None


def short_trace(trace):
    lines = []
    commands = []
    # Where this start's stages began: the way the scripts went is known
    # only at its end, but reads best before what the imaging tool did.
    first_tool_line = None
    for line in trace.splitlines():
        if line.startswith("    > "):
            commands.append(line)
        if line.startswith("=== Start"):
            lines.append(line.strip("= ").replace("Start", "start"))
            commands = []
            first_tool_line = None
        elif line.startswith("  --> "):
            path = script_path(commands)
            if path:
                at = first_tool_line if first_tool_line is not None else len(lines)
                lines.insert(at, "   boot-time scripts: " + path)
            lines.append("   => " + line[6:])
        elif line.startswith("result:"):
            lines.append(line)
        elif line.startswith("    | Ghost error") or line.startswith("    | WBAT error"):
            lines.append("   screen: " + line[6:])
        else:
            stage = STAGE.match(line)
            if stage and not stage.group(1).startswith(("DOS: no stand-in", "files changed")):
                if first_tool_line is None and stage.group(1).startswith(("Ghost", "WBAT")):
                    first_tool_line = len(lines)
                lines += wrapped_line("   " + stage.group(1))
    return lines
