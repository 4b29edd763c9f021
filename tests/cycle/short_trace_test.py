#!/usr/bin/env python3
"""The short trace the run command prints of a start: the way the boot-time
scripts went is named before what the imaging tool did, and a long line is
wrapped at spaces, never cut."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from demo_show import short_trace, wrapped_line  # noqa: E402

START = """=== Start 1 ===
  NT loader: starts C:\\Avldr.bin "备份系统"
    > [A:\\RUNGHOST.BAT] (if) goto check
  TW: Chinese display system loaded (GBK texts readable)
%s  --> restart: warm restart (RESTART.COM)
=== Start 2 ===
  --> Windows starts: Microsoft Windows XP Professional
result: Windows started after 2 starts
"""


class ShortTraceTest(unittest.TestCase):
    def test_the_scripts_way_comes_before_the_imaging_tool(self):
        cases = [
            # (the tool's lines in the start, the line the way must precede)
            ("  Ghost: partition 1:1 written to 1:2\\Ghost\\SysBak.gho\n"
             "  NDOS: file-system driver loaded\n", "   Ghost: partition 1:1 written to 1:2\\Ghost\\SysBak.gho"),
            ("  WBAT: the user's answer: wait\n  Ghost: partition 1:1 replaced\n", "   WBAT: the user's answer: wait"),
            ("", "   => restart: warm restart (RESTART.COM)"),
        ]
        for tool_lines, before in cases:
            with self.subTest(before=before):
                lines = short_trace(START % tool_lines)
                way = [i for i, l in enumerate(lines) if l.strip().startswith("boot-time scripts:")]
                self.assertEqual(len(way), 1)
                self.assertEqual(lines[way[0] + 1], before)
                self.assertLess(lines.index("   TW: Chinese display system loaded (GBK texts readable)"), way[0])

    def test_a_long_line_is_wrapped_whole(self):
        line = "      Ghost: the disk of 1:2\\Ghost\\SysBak.gho is full before the image is complete; " \
               "the cut-off image (2097152 bytes) stays on the disk, as a real tool leaves it"
        pieces = wrapped_line(line, width=60)
        self.assertTrue(all(len(p) <= 60 for p in pieces))
        self.assertEqual(" ".join(p.strip() for p in pieces), line.strip())
        self.assertTrue(all(p.startswith(" " * 9) for p in pieces[1:]))


if __name__ == "__main__":
    unittest.main()
