#!/usr/bin/env python3
"""Tests of the boot image ghost.img, its start-up scripts, RESTART.COM,
ghost.exe and payload-status.txt.

Run by ctest with the paths in the environment; the argument names the test
class to run (ScriptsTest, RestartComTest, BuiltImageTest, GhostExeTest,
ComponentsDirTest).
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ["PELLUCOR_SOURCE_DIR"]
PAYLOAD_DIR = os.environ.get("PELLUCOR_PAYLOAD_DIR", "")
BOOTIMAGE_BINARY_DIR = os.environ.get("BOOTIMAGE_BINARY_DIR", "")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")

BOOTIMAGE_DIR = os.path.join(SOURCE_DIR, "payload", "bootimage")
SCRIPTS_DIR = os.path.join(BOOTIMAGE_DIR, "scripts")
COMPONENT_LIST = os.path.join(SOURCE_DIR, "payload", "dos-components.txt")

SCRIPT_NAMES = ["CONFIG.SYS", "AUTOEXEC.BAT", "RUNGHOST.BAT", "CLEAN.BAT",
                "RECORD.BAT", "GR.BAT", "MOUSE.BAT", "W.BAT", "WBAT.INI"]

IMAGE_SIZE = 1474560
SUPPORT = "☆技术支持：www.corvanta.com☆"
RULE = "=" * 61

# Every timestamp in the image: 2010-01-01 00:00, in DOS date and time form.
PINNED_DOS_DATE = ((2010 - 1980) << 9) | (1 << 5) | 1
PINNED_DOS_TIME = 0

MTOOLS_ENV = dict(os.environ, MTOOLSRC="/dev/null", MTOOLS_SKIP_CHECK="1")


# --- helpers ----------------------------------------------------------------

def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def script_lines(name):
    """The lines of a script as GBK bytes, without their CR LF."""
    data = read_bytes(os.path.join(SCRIPTS_DIR, name))
    return data.split(b"\r\n")[:-1]


def gbk(lines):
    return [line.encode("gbk") for line in lines]


def component_list():
    """(name, destination) of every line of dos-components.txt, in order."""
    with open(COMPONENT_LIST, encoding="utf-8") as f:
        return [tuple(line.split()[:2]) for line in f
                if line.strip() and not line.startswith("#")]


def root_entries(image):
    """The root directory of a 1.44 MB FAT12 image, in directory order."""
    start = (1 + 2 * 9) * 512
    entries = []
    for i in range(224):
        raw = image[start + 32 * i:start + 32 * (i + 1)]
        if raw[0] == 0:
            break
        if raw[0] == 0xE5 or raw[11] == 0x0F:
            continue
        base = raw[0:8].decode("ascii").rstrip()
        ext = raw[8:11].decode("ascii").rstrip()
        ctime, cdate, adate = struct.unpack_from("<HHH", raw, 14)
        wtime, wdate = struct.unpack_from("<HH", raw, 22)
        entries.append({
            "name": base + ("." + ext if ext else ""),
            "attr": raw[11],
            "dates": (cdate, adate, wdate),
            "times": (ctime, wtime),
        })
    return entries


def mtools_read(image_path, name):
    return subprocess.run(["mcopy", "-i", image_path, "::" + name, "-"],
                          env=MTOOLS_ENV, check=True,
                          stdout=subprocess.PIPE).stdout


def mdir_names(image_path, directory="::"):
    out = subprocess.run(["mdir", "-i", image_path, "-a", "-b", directory],
                         env=MTOOLS_ENV, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    return [line.rsplit("/", 1)[-1] for line in out.split()]


def status_lines(payload_dir):
    with open(os.path.join(payload_dir, "payload-status.txt"), encoding="ascii") as f:
        return f.read().splitlines()


READ_ONLY, HIDDEN, SYSTEM, VOLUME_LABEL, DIRECTORY = 0x01, 0x02, 0x04, 0x08, 0x10


# --- the scripts ------------------------------------------------------------

def echo(indent, text):
    return "echo " + " " * indent + text


WELCOME_SCREEN = [
    "echo.",
    echo(21, "欢迎使用 Pellucor v2.0"),
    "echo.",
    echo(7, RULE),
    "echo.",
    echo(27, "正在启动，请稍候..."),
    "echo.",
    echo(7, RULE),
    echo(8, SUPPORT),
    echo(7, RULE),
    "echo.",
]

MENU_BOX = [
    ':menu " Pellucor v2.0 " [x]',
    "",
    "",
    "       注意: 一旦执行\"还原\"系统, C盘数据将全部被覆盖!",
    "   ",
    "       提示: 按\"R\"键开始还原系统,按\"Esc\"键重启计算机.",
    "",
    "             [ 还原(&R) ]           [ 重启(&C) ] ",
    "",
    "                   #? 秒后自动进行还原系统 ",
    "",
    RULE,
    " " + SUPPORT,
    RULE,
    "::",
]

# Every script's lines, whole and in file order: a line added anywhere (a
# "del %drv%:\\boot.ini", a "call Restore.bat" on Esc) fails the comparison.
# This table is the one place to change when a script changes.
QUOTED_LINES = {
    "CONFIG.SYS": [
        "device=himem.sys /testmem:off",
        "device=umbpci.sys",
    ],
    "AUTOEXEC.BAT": [
        "@echo off",
        "cls",
        "smartdrv>nul",
        "set DIRCMD=/O:N",
        "xmsdsk 4096 z: /y>nul",
        "copy command.com z:\\>nul",
        "path=a:\\;z:\\",
        "set comspec=z:\\command.com",
        "set hdpmi=16384",
        "hdpmi32>nul",
        "ndos -lfn -mountall -cp:936>nul",
        "copy attrib.com z:\\>nul",
        "copy restart.com z:\\>nul",
        "copy xmsman.exe z:\\>nul",
        "z:",
        "call runghost.bat",
    ],
    "RUNGHOST.BAT": [
        "@echo off",
        "cls",
        "tw /np /nm /nw >nul",
        *WELCOME_SCREEN,
        # the system drive: by the loaders that started this boot, then by
        # the imaging tool, whose rule wins where it finds a drive
        "for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\\Avldr.bin if exist %%c:\\ghost.img set drv=%%c",
        "for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\\ghost\\ghost.exe set drv=%%c",
        "attrib %drv%:\\*.* -r -s -h >nul",
        "copy %drv%:\\ghost\\*.* z:\\ >nul",
        "set bak=%drv%:\\ghost\\boot.bak",
        # a staged file missing: the operation cannot run
        "if not exist %drv%:\\ghost\\ghost.exe goto lost",
        "if exist %drv%:\\ghost\\ghost.bat if not exist %bak% if exist %drv%:\\ghost\\restore.bat goto lost",
        "if exist %drv%:\\ghost\\boot.chk if not exist %bak% if exist %drv%:\\ghost\\restore.bat goto lost",
        "if exist %bak% if not exist %drv%:\\ghost\\ghost.bat goto lost",
        "if exist %drv%:\\ghost\\boot.chk if not exist %drv%:\\ghost\\ghost.bat goto lost",
        "if exist %drv%:\\ghost\\boot.err if not exist %drv%:\\ghost\\restore.bat goto lost",
        "if exist %drv%:\\ghost\\restore.bat goto res >nul",
        # one-time path; the saved boot.ini goes back first, while the drive
        # still has its letter: boot.chk, then boot.bak (a restore saves it)
        # over it
        "Move %drv%:\\ghost\\boot.chk %drv%:\\boot.ini >nul",
        "if exist %bak% Move %bak% %drv%:\\boot.ini >nul",
        "del %drv%:\\bootprev.ini >nul",
        "xmsman -c >nul",
        "call clean.bat >nul",
        "attrib %drv%:\\*.* +r +s +h>nul",
        "call ghost.bat >nul",
        "call record.bat >nul",
        "restart.com",
        ":res",
        "if exist %bak% goto check",
        # restore-menu path: gr.bat restarts, so it never falls into check
        "xmsman -c >nul",
        "attrib %drv%:\\*.* +r +s +h>nul",
        "call gr.bat >nul",
        ":check",
        # pending-operation path
        "Move %bak% %drv%:\\boot.ini >nul",
        "del %drv%:\\ghost\\ghost.bat >nul",
        "del %drv%:\\ghost\\boot.chk >nul",
        "del %drv%:\\bootprev.ini >nul",
        "del %drv%:\\ghost\\boot.err >nul",
        "del %drv%:\\ghost\\restore.err >nul",
        "attrib %drv%:\\*.* +r +s +h>nul",
        "xmsman -c >nul",
        "call ghost.bat >nul",
        "call record.bat >nul",
        "restart.com",
        ":lost",
        "echo        找不到暂存的文件，本次操作无法执行。",
        "echo        启动菜单已恢复原样，即将重新启动进入 Windows。",
        "if exist %drv%:\\ghost\\boot.chk Move %drv%:\\ghost\\boot.chk %drv%:\\boot.ini >nul",
        "if exist %drv%:\\bootprev.ini Move %drv%:\\bootprev.ini %drv%:\\boot.ini >nul",
        "if exist %drv%:\\ghost\\restore.chk copy %drv%:\\ghost\\restore.chk %drv%:\\ghost\\restore.bat >nul",
        "if not exist %drv%:\\ghost\\restore.chk del %drv%:\\ghost\\restore.bat >nul",
        "del %drv%:\\ghost\\ghost.bat >nul",
        "del %bak% >nul",
        "del %drv%:\\ghost\\boot.err >nul",
        "del %drv%:\\ghost\\restore.err >nul",
        "attrib %drv%:\\*.* +r +s +h>nul",
        "restart.com",
    ],
    "RECORD.BAT": [
        # the DPMI host left with the file-system driver: both again
        "hdpmi32>nul",
        "ndos -lfn -mountall -cp:936>nul",
        "set pgdrv=",
        "for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\\Avldr.bin if exist %%c:\\ghost.img set pgdrv=%%c",
        "for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\\ghost\\ghost.exe set pgdrv=%%c",
        "if not \"%pgdrv%\"==\"\" set drv=%pgdrv%",
        "set pgdrv=",
        "if \"%pgerr%\"==\"\" set pgerr=0",
        # a failed backup puts back the menu of before
        "if not \"%pgop%\"==\"backup\" goto write",
        "if not \"%pgerr%\"==\"1\" goto write",
        "if not exist z:\\boot.err goto write",
        "attrib -r -s -h %drv%:\\boot.ini >nul",
        "copy z:\\boot.err %drv%:\\boot.ini >nul",
        "if exist z:\\restore.err copy z:\\restore.err %drv%:\\ghost\\restore.bat >nul",
        "if not exist z:\\restore.err del %drv%:\\ghost\\restore.bat >nul",
        "attrib +r +s +h %drv%:\\boot.ini >nul",
        ":write",
        "attrib -r -s -h %drv%:\\pellucor.ini >nul",
        "echo [result]>%drv%:\\pellucor.ini",
        "echo id=%pgid%>>%drv%:\\pellucor.ini",
        "echo operation=%pgop%>>%drv%:\\pellucor.ini",
        "echo failed=%pgerr%>>%drv%:\\pellucor.ini",
    ],
    "CLEAN.BAT": [
        "Move %bak% %drv%:\\boot.ini >nul",
        "del %drv%:\\Avldr.bin >nul",
        "del %drv%:\\Avlgo.sys >nul",
        "del %drv%:\\ghost.img >nul",
        "attrib +r +s +h %drv%:\\*.* >nul",
        "deltree /y %drv%:\\ghost >nul",
    ],
    "GR.BAT": [
        "A:",
        "call mouse.bat",
        "cls",
        "call w.bat box (+white on red) @GR.BAT:menu #1,15",
        "cls",
        "if errorlevel 100 goto reboot",
        "if \"%?%\"==\"2\" goto reboot",
        "if \"%?%\"==\"1\" call Restore.bat",
        "if \"%?%\"==\"1\" call record.bat",
        ":reboot",
        "Restart.com",
        *MENU_BOX,
    ],
    "MOUSE.BAT": [
        "ctmouse >nul",
        "cls",
    ],
    "W.BAT": [
        "WBAT $W %1 %2 %3 %4 %5 %6 %7 %8 %9",
        "set WBAT=R",
        "set ?=1",
    ],
}



def script_mismatch(name, lines):
    """Why `lines` (GBK bytes) are not the script `name` as pinned, or None."""
    expected = gbk(QUOTED_LINES[name])
    if lines == expected:
        return None
    for number, (got, wanted) in enumerate(zip(lines, expected), 1):
        if got != wanted:
            return "%s line %d: %r, expected %r" % (name, number, got.decode("gbk"),
                                                   wanted.decode("gbk"))
    return "%s: %d lines, expected %d" % (name, len(lines), len(expected))

WBAT_INI_KEYS = {
    "general": {
        "ELvar": "1",
        "rightESC": "1",
        "ErrorPause": "1",
        "ESCinput": "0",
        "KeybFlush": "0",
        "BoxFrame": " " * 9,
    },
    "color": {
        "BoxTitle": "blue on +white",
        "Button": "black on white",
        "Bar": "blue on +white",
        "HotKey": "red",
        "Shadow": "black",
    },
}


# The program's staging layout names every file it stages on the system
# drive; the boot-time scripts find them by those names.
STAGING_LAYOUT = os.path.join(SOURCE_DIR, "staging", "staging_layout.h")
# Staged for the program's own undo; the boot-time side leaves it alone.
NAMES_ONLY_THE_PROGRAM_READS = {"\\ghost\\target.chk"}


def staged_paths():
    """The staged files' paths below the system drive, lower case, as
    staging/staging_layout.h spells them."""
    with open(STAGING_LAYOUT, encoding="utf-8") as f:
        text = f.read()
    paths = re.findall(r'sysDrive_ \+ "((?:\\\\\w+)*\\\\[\w]+\.\w+)"', text)
    return {path.replace("\\\\", "\\").lower() for path in paths} - {"\\boot.ini"}


def scripts_staged_paths():
    """The files below a drive's root or its \\ghost that the scripts name,
    but for those on the RAM disk Z:, which the scripts make themselves."""
    found = set()
    for name in SCRIPT_NAMES:
        text = read_bytes(os.path.join(SCRIPTS_DIR, name)).decode("gbk").lower()
        found.update(re.findall(r"(?<![\w\\])(?<!z:)(\\(?:ghost\\)?[a-z0-9_]+\.[a-z0-9]{3})\b", text))
    return found - {"\\boot.ini"}


class ScriptsTest(unittest.TestCase):
    def test_scripts_and_the_program_name_the_same_staged_files(self):
        staged = staged_paths()
        self.assertIn("\\ghost\\boot.chk", staged)  # the header was read
        used = scripts_staged_paths()
        self.assertEqual(sorted(used - staged), [], "named by the scripts, not staged")
        self.assertEqual(sorted(staged - NAMES_ONLY_THE_PROGRAM_READS - used), [],
                         "staged, never read at the next start")

    def test_every_script_is_gbk_text_with_cr_lf(self):
        for name in SCRIPT_NAMES:
            with self.subTest(script=name):
                data = read_bytes(os.path.join(SCRIPTS_DIR, name))
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
                self.assertNotIn(b"\r", data.replace(b"\r\n", b""))
                data.decode("gbk")  # strict: raises on a byte that is not GBK

    def test_quoted_lines_appear_byte_exact_and_in_order(self):
        for name, expected in QUOTED_LINES.items():
            with self.subTest(script=name):
                lines = script_lines(name)
                position = 0
                for wanted in gbk(expected):
                    try:
                        position = lines.index(wanted, position) + 1
                    except ValueError:
                        self.fail("%s: %r missing or out of order"
                                  % (name, wanted.decode("gbk")))

    def test_every_script_holds_only_the_quoted_lines(self):
        for name in QUOTED_LINES:
            with self.subTest(script=name):
                mismatch = script_mismatch(name, script_lines(name))
                self.assertIsNone(mismatch, mismatch)

    def test_a_line_added_or_changed_anywhere_is_caught(self):
        runghost = script_lines("RUNGHOST.BAT")
        gr = script_lines("GR.BAT")
        after_check = runghost.index(b":check") + 1
        esc_result = gr.index(b":reboot")
        cases = [
            ("boot.ini deleted on the pending-operation path", "RUNGHOST.BAT",
             runghost[:after_check] + [b"del %drv%:\\boot.ini >nul"] + runghost[after_check:]),
            ("Restore.bat called on Esc", "GR.BAT",
             gr[:esc_result] + [b"call Restore.bat"] + gr[esc_result:]),
            ("a line appended", "GR.BAT", gr + [b"Restart.com"]),
            ("the last line dropped", "RUNGHOST.BAT", runghost[:-1]),
            ("a blank added to a menu line", "GR.BAT",
             [line + b" " if line.startswith(b"       ") else line for line in gr]),
        ]
        for case, name, lines in cases:
            with self.subTest(case=case):
                self.assertIsNotNone(script_mismatch(name, lines))

    def test_welcome_screen_comes_right_after_the_display_system(self):
        lines = script_lines("RUNGHOST.BAT")
        start = lines.index(b"tw /np /nm /nw >nul") + 1
        self.assertEqual(lines[start:start + len(WELCOME_SCREEN)], gbk(WELCOME_SCREEN))
        self.assertTrue(lines[start + len(WELCOME_SCREEN)].startswith(b"for %%c in"))

    def test_menu_box_follows_the_last_command_and_ends_the_file(self):
        lines = script_lines("GR.BAT")
        box = lines.index(MENU_BOX[0].encode("gbk"))
        self.assertEqual(lines[box - 1], b"Restart.com")
        self.assertEqual(lines[box:], gbk(MENU_BOX))

    def test_support_notice_is_the_same_on_both_screens(self):
        notice = SUPPORT.encode("gbk")
        for name in ["RUNGHOST.BAT", "GR.BAT"]:
            with self.subTest(script=name):
                hits = [line for line in script_lines(name) if notice in line]
                self.assertEqual(len(hits), 1)

    def test_wbat_ini_holds_the_keys_the_menu_relies_on(self):
        sections = {}
        current = None
        for line in script_lines("WBAT.INI"):
            text = line.decode("ascii")
            match = re.fullmatch(r"\[(\w+)\]", text)
            if match:
                current = sections.setdefault(match.group(1), {})
            else:
                key, value = text.split("=", 1)
                current[key] = value
        self.assertEqual(sections, WBAT_INI_KEYS)

    def test_committed_scripts_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable,
                            os.path.join(BOOTIMAGE_DIR, "make_scripts.py"), out],
                           check=True)
            self.assertEqual(sorted(os.listdir(out)), sorted(SCRIPT_NAMES))
            self.assertEqual(sorted(os.listdir(SCRIPTS_DIR)), sorted(SCRIPT_NAMES))
            for name in SCRIPT_NAMES:
                with self.subTest(script=name):
                    self.assertEqual(read_bytes(os.path.join(out, name)),
                                     read_bytes(os.path.join(SCRIPTS_DIR, name)))


# --- RESTART.COM ------------------------------------------------------------

class RestartComTest(unittest.TestCase):
    def test_sets_the_warm_start_flag_and_jumps_to_the_reset_entry(self):
        code = read_bytes(os.path.join(BOOTIMAGE_BINARY_DIR, "RESTART.COM"))
        decoded = [
            (b"\xb8\x40\x00", "mov ax, 0040h"),
            (b"\x8e\xd8", "mov ds, ax"),
            (b"\xc7\x06\x72\x00\x34\x12", "mov word [0072h], 1234h"),
            (b"\xea\x00\x00\xff\xff", "jmp 0FFFFh:0000h"),
        ]
        position = 0
        for expected, instruction in decoded:
            with self.subTest(instruction=instruction):
                self.assertEqual(code[position:position + len(expected)], expected)
            position += len(expected)
        self.assertEqual(len(code), position)


# --- ghost.img, payload-status.txt and ghost.exe as the build made them -----

BOOT_SECTOR_FIELDS = [
    # offset, struct format, value, field
    (3, "8s", b"MSWIN4.1", "OEM name"),
    (11, "<H", 512, "bytes per sector"),
    (13, "B", 1, "sectors per cluster"),
    (14, "<H", 1, "reserved sectors"),
    (16, "B", 2, "FATs"),
    (17, "<H", 224, "root directory entries"),
    (19, "<H", 2880, "total sectors"),
    (21, "B", 0xF0, "media byte"),
    (22, "<H", 9, "sectors per FAT"),
    (24, "<H", 18, "sectors per track"),
    (26, "<H", 2, "heads"),
    (28, "<I", 0, "hidden sectors"),
    (32, "<I", 0, "total sectors, 32-bit"),
    (36, "B", 0, "BIOS drive number"),
    (38, "B", 0x29, "extended boot signature"),
    (39, "<I", 0x20070315, "volume serial number"),
    (43, "11s", b"MSDOS710   ", "volume label"),
    (54, "8s", b"FAT12   ", "file system type"),
    (510, "2s", b"\x55\xaa", "boot signature"),
]


class ImageChecks:
    """Checks that hold for any ghost.img the build makes."""

    def check_boot_sector_fields(self, image):
        for offset, fmt, value, field in BOOT_SECTOR_FIELDS:
            with self.subTest(field=field):
                self.assertEqual(struct.unpack_from(fmt, image, offset)[0], value)

    def check_file_system(self, image_path, image):
        self.assertEqual(len(image), IMAGE_SIZE)
        fat = image[512:512 + 9 * 512]
        self.assertEqual(fat[:3], b"\xf0\xff\xff")
        self.assertEqual(image[512 + 9 * 512:512 + 18 * 512], fat, "the two FATs differ")
        subprocess.run(["fsck.fat", "-n", image_path], check=True,
                       stdout=subprocess.DEVNULL)

    def check_pinned_timestamps(self, entries):
        for entry in entries:
            with self.subTest(entry=entry["name"]):
                self.assertEqual(set(entry["dates"]), {PINNED_DOS_DATE})
                self.assertEqual(set(entry["times"]), {PINNED_DOS_TIME})

    def check_our_files(self, image_path, restart_com):
        names = mdir_names(image_path)
        for name in SCRIPT_NAMES + ["RESTART.COM"]:
            with self.subTest(file=name):
                self.assertIn(name, names)
                expected = (read_bytes(restart_com) if name == "RESTART.COM"
                            else read_bytes(os.path.join(SCRIPTS_DIR, name)))
                self.assertEqual(mtools_read(image_path, name), expected)

    def check_stand_in(self, image_path, image):
        self.assertIn(b"has no DOS system", image[62:510])
        self.assertEqual(image[0:2], b"\xeb\x3c", "jump over the parameter block")
        names = mdir_names(image_path)
        self.assertIn("STANDIN.TXT", names)
        self.assertNotIn("IO.SYS", names)


class BuiltImageTest(unittest.TestCase, ImageChecks):
    def setUp(self):
        self.image_path = os.path.join(PAYLOAD_DIR, "ghost.img")
        self.image = read_bytes(self.image_path)
        self.status = status_lines(PAYLOAD_DIR)

    def test_file_system(self):
        self.check_file_system(self.image_path, self.image)

    def test_boot_sector_fields(self):
        self.check_boot_sector_fields(self.image)

    def test_timestamps_are_pinned(self):
        self.check_pinned_timestamps(root_entries(self.image))

    def test_holds_our_scripts_and_restart_com(self):
        self.check_our_files(self.image_path,
                             os.path.join(BOOTIMAGE_BINARY_DIR, "RESTART.COM"))

    def test_status_matches_the_image(self):
        names = [name for name, _ in component_list()]
        self.assertIn(self.status[0], ["complete", "stand-in"])
        if self.status[0] == "complete":
            self.assertEqual(self.status, ["complete"])
            self.assertEqual(root_entries(self.image)[0]["name"], "IO.SYS")
        else:
            self.assertTrue(len(self.status) > 1, "a stand-in names what is missing")
            for line in self.status[1:]:
                self.assertRegex(line, r"^missing: ")
                self.assertIn(line[len("missing: "):], names)
            self.check_stand_in(self.image_path, self.image)


class GhostExeTest(unittest.TestCase):
    def test_stand_in_says_so_and_fails(self):
        if "missing: GHOST.EXE" not in status_lines(PAYLOAD_DIR):
            self.skipTest("built with the real imaging tool")
        exe = read_bytes(os.path.join(PAYLOAD_DIR, "ghost.exe"))
        signature, last_page, pages = struct.unpack_from("<2sHH", exe, 0)
        self.assertEqual(signature, b"MZ")
        self.assertEqual((pages - 1) * 512 + (last_page or 512), len(exe))
        self.assertIn(b"stand-in, not the imaging tool", exe)
        self.assertIn(b"\xb8\x01\x4c\xcd\x21", exe, "exits with code 1")


# --- the components directory -----------------------------------------------

def fake_boot_sector(size=512):
    sector = bytearray(size)
    sector[0:3] = b"\xeb\x3c\x90"
    sector[3:11] = b"FAKEOEM!"
    sector[62:62 + 18] = b"FAKE DOS BOOT CODE"
    sector[510:512] = b"\x55\xaa"
    return bytes(sector[:size])


def dummy_content(name):
    return ("dummy " + name + "\r\n").encode("ascii") * 3


class ComponentsDirTest(unittest.TestCase, ImageChecks):
    """Builds the boot image and ghost.exe on their own, with components
    directories of dummy files, to see what each one makes."""

    # Letter case as a builder might have it; the build must not care.
    ON_DISK_NAMES = {"IO.SYS": "io.sys", "COMMAND.COM": "Command.com",
                     "NLS/936.CPI": "nls/936.cpi", "GHOST.EXE": "ghost.exe"}

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="bootimage-test-")
        self.addCleanup(shutil.rmtree, self.work)
        self.components = component_list()

    def make_components(self, leave_out=(), boot_sector=None):
        directory = os.path.join(self.work, "dos")
        for name, _ in self.components:
            if name in leave_out:
                continue
            self.add_component(directory, name, boot_sector)
        return directory

    def add_component(self, directory, name, boot_sector=None):
        path = os.path.join(directory, self.ON_DISK_NAMES.get(name, name))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        content = (boot_sector or fake_boot_sector()) if name == "BOOTSECT.BIN" \
            else dummy_content(name)
        with open(path, "wb") as f:
            f.write(content)

    def cmake(self, *args):
        # The configure step warns about missing components on purpose; show
        # its output only when a step fails.
        done = subprocess.run([CMAKE, *args], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            self.fail("cmake %s failed:\n%s" % (" ".join(args), done.stdout))

    def build(self, dos_dir):
        build_dir = os.path.join(self.work, "build")
        self.cmake("-S", os.path.join(SOURCE_DIR, "tests", "bootimage", "fixture"),
                   "-B", build_dir, "-DPELLUCOR_SOURCE_DIR=" + SOURCE_DIR,
                   "-DPELLUCOR_DOS_DIR=" + dos_dir)
        return self.rebuild(build_dir)

    def rebuild(self, build_dir):
        self.cmake("--build", build_dir)
        return build_dir

    def outputs(self, build_dir):
        out = os.path.join(build_dir, "out")
        return (status_lines(out), os.path.join(out, "ghost.img"),
                os.path.join(out, "ghost.exe"))

    def test_stand_in_cases_name_what_is_missing(self):
        every = [name for name, _ in self.components]
        cases = [
            # (case, components left out (None: no directory set), boot sector,
            #  missing as reported)
            ("no directory set", None, None, every),
            ("empty directory", every, None, every),
            ("one left out", ["TW.EXE"], None, ["TW.EXE"]),
            ("boot sector of the wrong size", [], fake_boot_sector(511), ["BOOTSECT.BIN"]),
        ]
        for case, leave_out, boot_sector, missing in cases:
            with self.subTest(case=case):
                shutil.rmtree(self.work)
                os.makedirs(os.path.join(self.work, "dos"))
                dos_dir = ("" if leave_out is None
                           else self.make_components(leave_out, boot_sector))
                status, image_path, ghost_path = self.outputs(self.build(dos_dir))
                self.assertEqual(status, ["stand-in"] + ["missing: " + n for n in missing])
                image = read_bytes(image_path)
                self.check_file_system(image_path, image)
                self.check_boot_sector_fields(image)
                self.check_stand_in(image_path, image)
                real_ghost = "GHOST.EXE" not in missing
                self.assertEqual(read_bytes(ghost_path) == dummy_content("GHOST.EXE"), real_ghost)

    def test_component_added_later_completes_the_next_build(self):
        dos_dir = self.make_components(leave_out=["TW.EXE"])
        build_dir = self.build(dos_dir)
        self.assertEqual(self.outputs(build_dir)[0][0], "stand-in")
        self.add_component(dos_dir, "TW.EXE")
        self.assertEqual(self.outputs(self.rebuild(build_dir))[0], ["complete"])

    def test_complete_set_makes_the_real_image(self):
        dos_dir = self.make_components()
        build_dir = self.build(dos_dir)
        status, image_path, ghost_path = self.outputs(build_dir)
        self.assertEqual(status, ["complete"])
        image = read_bytes(image_path)
        self.check_file_system(image_path, image)
        self.check_boot_sector_fields(image)

        with self.subTest("the DOS boot code around our parameter block"):
            fake = fake_boot_sector()
            self.assertEqual(image[0:3], fake[0:3])
            self.assertEqual(image[62:512], fake[62:512])

        entries = root_entries(image)
        with self.subTest("IO.SYS first, read-only and hidden"):
            self.assertEqual(entries[0]["name"], "IO.SYS")
            self.assertEqual(entries[0]["attr"] & (READ_ONLY | HIDDEN), READ_ONLY | HIDDEN)
        self.check_pinned_timestamps(entries)

        root_names = mdir_names(image_path)
        nls_names = mdir_names(image_path, "::NLS")
        for name, dest in self.components:
            with self.subTest(component=name):
                folder, _, base = name.rpartition("/")
                listing = nls_names if folder == "NLS" else root_names
                self.assertEqual(base in listing, dest == "image")
                if dest == "image":
                    self.assertEqual(mtools_read(image_path, name), dummy_content(name))
        self.assertNotIn("STANDIN.TXT", root_names)
        self.check_our_files(image_path,
                             os.path.join(build_dir, "bootimage", "RESTART.COM"))
        self.assertEqual(read_bytes(ghost_path), dummy_content("GHOST.EXE"))

    def test_same_inputs_give_the_same_image(self):
        dos_dir = self.make_components()
        first = read_bytes(self.outputs(self.build(dos_dir))[1])
        shutil.rmtree(os.path.join(self.work, "build"))
        second = read_bytes(self.outputs(self.build(dos_dir))[1])
        self.assertEqual(first, second)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
