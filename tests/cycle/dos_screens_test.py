#!/usr/bin/env python3
"""The DOS screens cut out of a start's trace: each clear, the loaders
leaving the boot menu and the imaging tool taking over start a new screen,
the menu's box is kept apart from the lines behind it, the NT loader's
highlight is where the user left it, and long lines wrap at 80 columns."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dos_screens  # noqa: E402

LONG_GHOST_LINE = ("Symantec Ghost 11.0 (simulated) -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho "
                   "-z9 -sure -fx")

TRACE = """
=== Start 1 ===
    | Please select the operating system to start:
    | 
    |   > 1. Microsoft Windows XP Professional
    |     2. 还原系统
    | 
    | Use the up and down arrow keys to move the highlight to your choice.
    | Press ENTER to choose.
    | Seconds until highlighted choice will be started automatically: 30
  NT loader: the user chooses entry 2
  NT loader: starts C:\\Avldr.bin "还原系统"
    | MEMDISK: Loading boot sector... booting...
    > [A:\\RUNGHOST.BAT] cls
    |                      欢迎使用 Pellucor v2.0
    > [A:\\GR.BAT] CLS
    | +-- " Pellucor v2.0 " [x]
    | | 
    | |   [ 还原(R) ]
    | |   15 秒后自动进行还原系统
    | +--
    > [A:\\GR.BAT] cls
    | %s
  --> restart: the imaging tool (-rb)

=== Start 2 ===
    | Please select the operating system to start:
    |   > 1. Microsoft Windows XP Professional
  NT loader: the user chooses entry 7
  --> Windows starts: Microsoft Windows XP Professional
""" % LONG_GHOST_LINE


def row_text(cells):
    return "".join(char for _, char in cells)


class ScreensTest(unittest.TestCase):
    def setUp(self):
        self.screens = dos_screens.screens_of(TRACE)

    def test_each_screen_of_the_trace_in_order(self):
        self.assertEqual([(s.start, s.name()) for s in self.screens],
                         [(1, "boot-menu"), (1, "boot-loaders"), (1, "welcome"), (1, "restore-menu"),
                          (1, "imaging-tool"), (2, "boot-menu")])
        menu = self.screens[3]
        self.assertEqual(menu.box, (" Pellucor v2.0 ", ["", "  [ 还原(R) ]", "  15 秒后自动进行还原系统"]))
        self.assertTrue(menu.close_mark)
        self.assertEqual(menu.lines, [])

    def test_the_highlight_is_on_the_entry_the_user_chose(self):
        # (screen, the rows highlighted, whether the countdown still shows)
        cases = [
            (0, ["2. 还原系统"], False),  # moved off the default, the countdown stopped
            (5, ["1. Microsoft Windows XP Professional"], False),  # no entry 7: it stays
        ]
        for index, highlighted, countdown in cases:
            with self.subTest(screen=index):
                rows = dos_screens.screen_rows(self.screens[index])
                self.assertEqual([row_text(c).strip() for c, lit in rows if lit], highlighted)
                self.assertEqual(any("Seconds until" in row_text(c) for c, _ in rows), countdown)
                self.assertFalse(any(">" in row_text(c) for c, _ in rows))

    def test_lines_wrap_at_80_columns(self):
        cases = [
            ("a" * 80, ["a" * 80]),
            ("a" * 81, ["a" * 80, "a"]),
            (LONG_GHOST_LINE, [LONG_GHOST_LINE[:80], LONG_GHOST_LINE[80:]]),
            # A double-byte character that would take columns 80 and 81 starts the next row.
            ("a" * 79 + "还原", ["a" * 79, "还原"]),
        ]
        for text, rows in cases:
            with self.subTest(text=text):
                self.assertEqual([row_text(r) for r in dos_screens.wrapped(text)], rows)
        imaging = dos_screens.screen_rows(self.screens[4])
        self.assertEqual([row_text(c) for c, _ in imaging], [LONG_GHOST_LINE[:80], LONG_GHOST_LINE[80:]])

    def test_double_byte_characters_take_two_cells(self):
        # Each byte of code page 936 is a cell: curly quotes and the star are
        # double-byte there, though Unicode calls their width ambiguous.
        cases = [("a还b", [0, 1, 3]), ("“还原”", [0, 2, 4, 6]), ("☆x", [0, 2]), ("ab", [0, 1])]
        for text, columns in cases:
            with self.subTest(text=text):
                self.assertEqual(dos_screens.wrapped(text), [list(zip(columns, text))])

    def test_a_full_screen_scrolls(self):
        screen = dos_screens.Screen(1)
        screen.lines = ["line %d" % n for n in range(30)]
        rows = dos_screens.screen_rows(screen)
        self.assertEqual(len(rows), 25)
        self.assertEqual(row_text(rows[0][0]), "line 5")
        self.assertEqual(row_text(rows[-1][0]), "line 29")

    def test_a_screen_is_drawn_as_an_80_by_25_text_screen(self):
        with tempfile.TemporaryDirectory() as out:
            written = dos_screens.save_screens(TRACE, out, "t")
            self.assertEqual(len(written), 6)
            size = subprocess.run(["identify", "-format", "%wx%h", written[3]],
                                  stdout=subprocess.PIPE, check=True).stdout.decode()
            self.assertEqual(size, "640x400")
            self.assertTrue(written[3].endswith("t-start1-04-restore-menu.png"))

    def test_a_double_byte_character_fills_both_its_cells(self):
        # Cell 0 holds the character, cell 1 must not stay black; "x" after
        # it starts at cell 2. The star and the curly quotes have narrow
        # faces in the font, a Chinese character a wide one.
        for char in ("☆", "“", "还"):
            with self.subTest(char=char), tempfile.TemporaryDirectory() as out:
                screen = dos_screens.Screen(1)
                screen.lines = [char + "x"]
                png = os.path.join(out, "s.png")
                dos_screens.render(screen, png)
                colours = subprocess.run(
                    ["convert", png, "-crop", "%dx%d+%d+0" % (dos_screens.CELL_W, dos_screens.CELL_H,
                                                             dos_screens.CELL_W), "+repage", "-format", "%k",
                     "info:"], stdout=subprocess.PIPE, check=True).stdout.decode()
                self.assertNotEqual(colours, "1")

    def test_the_face_is_a_text_mode_one(self):
        self.assertIn("unifont", dos_screens.font_file().lower())


if __name__ == "__main__":
    unittest.main()
