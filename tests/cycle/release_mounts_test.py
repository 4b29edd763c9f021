#!/usr/bin/env python3
"""scripts/release-mounts.sh: every disk mounted below the folder goes,
innermost first, its files left in the folder it was on, so that the folder
can be removed; disks elsewhere stay. Needs root (it mounts tmpfs)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "release-mounts.sh")


def mounted_below(folder):
    with open("/proc/self/mounts") as f:
        points = [line.split()[1].replace("\\040", " ") for line in f]
    return [p for p in points if p.startswith(folder + os.sep)]


def mount(folder, files):
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder], check=True)
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


@unittest.skipIf(os.geteuid() != 0, "mounting needs root")
class ReleaseMounts(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="release-mounts-")
        self.addCleanup(self.clean)

    def clean(self):
        for point in sorted(mounted_below(self.top), key=len, reverse=True):
            subprocess.run(["umount", "-l", point], check=False)
        shutil.rmtree(self.top, ignore_errors=True)

    def read(self, *path):
        with open(os.path.join(self.top, *path)) as f:
            return f.read()

    def release(self, folder):
        subprocess.run(["bash", SCRIPT, folder], check=True)

    def test_disks_go_and_their_files_stay(self):
        cases = [
            # (disks to mount: folder -> files, where a file must be after)
            ({"machine/disk1/part1": {"boot.ini": "c"}}, [("machine/disk1/part1/boot.ini", "c")]),
            ({"machine/disk1/part1": {"a": "1"}, "machine/disk1/part1/inner": {"b": "2"}},
             [("machine/disk1/part1/a", "1"), ("machine/disk1/part1/inner/b", "2")]),
            ({"a machine/part 2": {"with space": "s"}}, [("a machine/part 2/with space", "s")]),
        ]
        for disks, files in cases:
            with self.subTest(disks=list(disks)):
                for folder, content in disks.items():
                    mount(os.path.join(self.top, folder), content)
                self.release(self.top)
                self.assertEqual(mounted_below(self.top), [])
                for name, text in files:
                    self.assertEqual(self.read(name), text)
                shutil.rmtree(os.path.join(self.top, name.split("/")[0]))

    def test_a_busy_disk_does_not_keep_the_folder(self):
        mount(os.path.join(self.top, "m", "part1"), {"f": "x"})
        holder = subprocess.Popen(["sleep", "60"], cwd=os.path.join(self.top, "m", "part1"))
        self.addCleanup(holder.kill)
        self.release(os.path.join(self.top, "m"))
        self.assertEqual(mounted_below(self.top), [])
        self.assertEqual(self.read("m", "part1", "f"), "x")

    def test_disks_outside_the_folder_stay(self):
        mount(os.path.join(self.top, "other", "part1"), {"f": "x"})
        os.makedirs(os.path.join(self.top, "machine"))
        self.release(os.path.join(self.top, "machine"))
        self.assertEqual(mounted_below(self.top), [os.path.join(self.top, "other", "part1")])


if __name__ == "__main__":
    sys.exit(unittest.main())
