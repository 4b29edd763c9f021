#!/usr/bin/env python3
"""The DOS screens cut out of a start's trace: each clear, the loaders
leaving the boot menu and the imaging tool taking over start a new screen,
and the menu's box is kept apart from the lines behind it."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dos_screens  # noqa: E402

TRACE = """
=== Start 1 ===
    | Please select the operating system to start:
    |     2. 还原系统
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
    | Symantec Ghost 11.0 (simulated) -clone,mode=pload
  --> restart: the imaging tool (-rb)

=== Start 2 ===
    | Please select the operating system to start:
  --> Windows starts: Microsoft Windows XP Professional
"""


class ScreensTest(unittest.TestCase):
    def test_each_screen_of_the_trace_in_order(self):
        screens = dos_screens.screens_of(TRACE)
        self.assertEqual([(s.start, s.name()) for s in screens],
                         [(1, "boot-menu"), (1, "boot-loaders"), (1, "welcome"), (1, "restore-menu"),
                          (1, "imaging-tool"), (2, "boot-menu")])
        menu = screens[3]
        self.assertEqual(menu.box, (" Pellucor v2.0 ", ["", "  [ 还原(R) ]", "  15 秒后自动进行还原系统"]))
        self.assertEqual(menu.lines, [])

    def test_a_screen_is_drawn_as_an_80_by_25_text_screen(self):
        with tempfile.TemporaryDirectory() as out:
            written = dos_screens.save_screens(TRACE, out, "t")
            self.assertEqual(len(written), 6)
            size = subprocess.run(["identify", "-format", "%wx%h", written[3]],
                                  stdout=subprocess.PIPE, check=True).stdout.decode()
            self.assertEqual(size, "640x400")
            self.assertTrue(written[3].endswith("t-start1-04-restore-menu.png"))


if __name__ == "__main__":
    unittest.main()
