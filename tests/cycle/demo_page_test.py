#!/usr/bin/env python3
"""The run command's pages, written for a small run directory as the run
command leaves it: every picture, trace and page they link must be there,
by a relative link, and the steps show in the order they ran."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import demo_page  # noqa: E402
import dos_screens  # noqa: E402
import picture_captions  # noqa: E402
from run_record import RunRecord  # noqa: E402


def touch(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"x")


def record_run(directory, title, steps):
    """steps: (title, lines, pictures, logs), files relative to `directory`."""
    record = RunRecord(directory, title, "bash scripts/run.sh")
    for step_title, lines, pictures, logs in steps:
        record.step(step_title)
        record.story("The person presses 备 份 and answers the questions.")
        for line in lines:
            record.line(line)
        for name in pictures:
            touch(os.path.join(directory, name))
            record.picture(os.path.join(directory, name), picture_captions.caption(os.path.basename(name)))
        for name in logs:
            touch(os.path.join(directory, name))
            record.log(os.path.join(directory, name))
    record.finish("passed")


class PagesTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.demo = os.path.join(self.temp.name, "demo")
        record_run(self.demo, "The whole loop", [
            ("1. A simulated PC", ["C: partition 1, NTFS"], [], []),
            ("2. Pellucor stages a backup", ["window shown: message box <备份系统>"],
             ["pictures/program1-01-main-window.png", "pictures/program1-02-backup-question.png"], []),
            ("3. The next start runs the backup", ["start 1"],
             ["pictures/dos1-start1-01-boot-menu.png"], ["start-1.log"]),
        ])
        self.scenario = os.path.join(self.demo, "scenario-cd-restore")
        record_run(self.scenario, "A restore copied from the CD-ROM", [
            ("1. The restore's start", ["start 1"], ["pictures/dos1-start1-01-boot-menu.png"], ["start-1.log"]),
        ])
        self.pages = demo_page.write_pages(self.demo)

    def tearDown(self):
        self.temp.cleanup()

    def test_every_page_links_only_files_that_are_there(self):
        self.assertEqual(sorted(self.pages), sorted([os.path.join(self.demo, "index.html"),
                                                     os.path.join(self.scenario, "index.html")]))
        for page in self.pages:
            with self.subTest(page=page):
                self.assertTrue(demo_page.linked_files(page))
                self.assertEqual(demo_page.missing_files(page), [])

    def test_a_missing_picture_or_trace_is_named(self):
        cases = [
            (self.demo, "pictures/program1-02-backup-question.png"),
            (self.demo, "start-1.log"),
            (self.scenario, "../index.html"),
        ]
        for directory, name in cases:
            with self.subTest(name=name):
                path = os.path.normpath(os.path.join(directory, name))
                os.rename(path, path + ".away")
                try:
                    self.assertEqual(demo_page.missing_files(os.path.join(directory, "index.html")), [name])
                finally:
                    os.rename(path + ".away", path)

    def test_a_link_that_leaves_the_disk_is_named(self):
        page = os.path.join(self.temp.name, "page.html")
        with open(page, "w", encoding="utf-8") as f:
            f.write('<img src="/tmp/a.png"><a href="file:///tmp/b.log">b</a><a href="https://example.org/">c</a>')
        self.assertEqual(len(demo_page.missing_files(page)), 3)

    def test_the_steps_show_in_order_with_their_text(self):
        with open(os.path.join(self.demo, "index.html"), encoding="utf-8") as f:
            text = f.read()
        places = [text.index(t) for t in ("1. A simulated PC", "2. Pellucor stages a backup",
                                          "program1-01-main-window.png", "3. The next start runs the backup",
                                          "dos1-start1-01-boot-menu.png", "start-1.log")]
        self.assertEqual(places, sorted(places))
        self.assertIn("message box &lt;备份系统&gt;", text)

    def test_a_blank_picture_is_named(self):
        # A DOS screen as the run draws it, and a window picture read from
        # the screen before it was drawn: all black.
        pictures = os.path.join(self.demo, "pictures")
        screen = dos_screens.screens_of("=== Start 1 ===\n    | 欢迎使用\n    | Welcome\n")[0]
        dos_screens.render(screen, os.path.join(pictures, "dos1-start1-01-boot-menu.png"))
        subprocess.run(["convert", "-size", "40x30", "xc:black",
                        os.path.join(pictures, "program1-02-backup-question.png")], check=True)
        page = os.path.join(self.demo, "index.html")
        # The main window's stand-in is no picture at all: as good as blank.
        self.assertEqual(demo_page.blank_pictures(page), ["pictures/program1-01-main-window.png",
                                                          "pictures/program1-02-backup-question.png"])

    def test_each_picture_says_what_it_shows(self):
        with open(os.path.join(self.demo, "index.html"), encoding="utf-8") as f:
            text = f.read()
        cases = [
            ("program1-01-main-window.png", "main window"),
            ("program1-02-backup-question.png", "asks to confirm"),
            ("dos1-start1-01-boot-menu.png", "boot menu"),
        ]
        for name, words in cases:
            with self.subTest(name=name):
                figure = re.search(r'<figure[^>]*><a href="pictures/%s">.*?</figure>' % re.escape(name), text)
                self.assertIsNotNone(figure)
                self.assertIn(words, re.search(r"<figcaption>(.*?)</figcaption>", figure.group(0)).group(1))

    def test_each_step_tells_its_story_before_its_pictures_and_folds_its_trace(self):
        with open(os.path.join(self.demo, "index.html"), encoding="utf-8") as f:
            text = f.read()
        step = text[text.index("2. Pellucor stages a backup"):text.index("3. The next start")]
        self.assertLess(step.index("The person presses 备 份"), step.index("<figure"))
        self.assertLess(step.index("<figure"), step.index("<details>"))
        self.assertIn("window shown", step[step.index("<details>"):])

    def test_without_the_whole_loop_the_index_lists_the_scenarios(self):
        os.remove(os.path.join(self.demo, "run.json"))
        pages = demo_page.write_pages(self.demo)
        index = os.path.join(self.demo, "index.html")
        self.assertIn(index, pages)
        self.assertIn("scenario-cd-restore/index.html", demo_page.linked_files(index))
        for page in pages:
            self.assertEqual(demo_page.missing_files(page), [])


if __name__ == "__main__":
    unittest.main()
