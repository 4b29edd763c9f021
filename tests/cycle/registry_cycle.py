#!/usr/bin/env python3
"""A whole cycle of the registry record on C:. Windows XP keeps the user's
registry hive on the system drive, so a restore puts back the record of
the last backup that the image holds; the cycle driver keeps Wine's user
hive there in its place (machine.py). Here C: goes back to an image made
before any backup, and the program's next start finds no record: it must
not offer the restore menu for the backup made since.

  registry_cycle.py --build DIR      run the case (exit 0 passed, 1 failed)

Needs an X display, and the shared Wine prefix of cycle.py --prepare.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cycle  # noqa: E402
import user_steps as user  # noqa: E402
from machine import CycleFailed  # noqa: E402

NAME = "restore_brings_back_the_images_record_ntfs"


def restore_brings_back_the_images_record(m):
    cd_image = os.path.join(m.drive("E"), "SysBak.gho")
    m.image_of_partition(1, cd_image)  # C: as installed: its hive holds no record
    cycle.run(m, user.opening() + user.backup(cycle.IMAGE) + user.closing())
    cycle.boot(m, "the backup's start")
    cycle.backup_has_run(m)
    cycle.check(m.hive_holds(cycle.IMAGE), "the hive on C: lacks the record of " + cycle.IMAGE)

    copy = "D:\\Ghost\\FromCd.gho"
    cycle.run(m, user.opening() + user.restore_from_cdrom("E:\\SysBak.gho", copy) + user.closing())
    cycle.boot(m, "the restore's start")
    cycle.check(not m.hive_holds(cycle.IMAGE), "the restored hive on C: still records " + cycle.IMAGE)
    cycle.check(cycle.boot_ini_value(m, "C:\\Avldr.bin") is None, "the restored boot.ini lists the restore entry")
    # With the record gone the start-up check has nothing to offer, though
    # the image it named is still on D:.
    cycle.check(os.path.isfile(m.host_path(cycle.IMAGE)), cycle.IMAGE + " is gone")
    cycle.run(m, user.opening() + user.closing())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(cycle.ROOT, "build"))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if not os.environ.get("DISPLAY"):
        print("the cycles need an X display (scripts/test.sh starts Xvfb)")
        return 1
    return cycle.run_in_a_slot(build, (NAME, restore_brings_back_the_images_record, "NTFS"))


if __name__ == "__main__":
    sys.exit(main())
