#!/usr/bin/env python3
"""The whole loop on a simulated machine, for a person to watch: what
scripts/run.sh shows after building.

  demo.py --build DIR [--out DIR] [--watch] [--scenario NAME | --list]

Makes a fresh machine (C: NTFS with Windows XP and the user's files, D:
FAT32, E: a CD-ROM holding an image), maps it into a Wine prefix of its own,
and runs Pellucor.exe in Wine's virtual desktop: it stages a backup to
D:\\Ghost\\SysBak.gho. Without --watch the cycle driver clicks; with it the
person at $DISPLAY does, told what to press. Then the simulated machine
starts and runs the backup; a file on C: changes in "Windows"; the next
start takes "还原系统" in the boot menu and the restore menu restores C:.
Everything goes to DIR/demo: pictures of the program's windows and of the
DOS screens, the full trace of each start, and index.html, the page that
shows the run step by step. A scenario (demo_scenarios.py) tells another
story the same way, in DIR/demo/scenario-NAME.
"""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import demo_page  # noqa: E402
import demo_scenarios  # noqa: E402
import user_steps as user  # noqa: E402
from demo_show import (ROOT, PersonEnded, Show, change_files_in_windows, introduce_program,  # noqa: E402
                       make_demo_machine, restore_entry_number)
from machine import (ADDED_FILE, CHANGED_FILE, REMOVED_FILE, CycleFailed, Machine, Tools,  # noqa: E402
                     describe_changes)
from run_record import RunRecord  # noqa: E402

IMAGE = "D:\\Ghost\\SysBak.gho"
# Exit status of a story that ran whole but saw what it does not expect.
DIFFERS = 2
LOOP_TITLE = "Pellucor's whole loop on a simulated PC: back up C:, change it, restore it from the boot menu"












def the_whole_loop(show, m, watch):
    show.heading("1. A simulated PC", "A Windows XP PC with the user's files on C:, an empty D: and a CD-ROM drive; "
                 "nothing to see yet.")
    make_demo_machine(show, m)
    installed = m.snapshot()

    show.heading("2. Pellucor under Wine stages a backup to " + IMAGE,
                 "The person opens Pellucor, keeps 备份系统 and the path " + IMAGE + ", presses 备 份, "
                 "confirms, keeps 3 seconds for the boot menu and stays in Windows for now.")
    introduce_program(show, watch)
    show.run_program(m, user.opening() + user.backup(IMAGE, timeout="3") + user.closing(), watch)
    staged = m.snapshot()
    show.say("   staged on C: (+ new, ~ changed; R H S = read-only, hidden, system):")
    show.show_changes(installed, staged, "     ")
    show.boot_ini(m, "boot.ini now:")
    main_window = os.path.join(show.record.directory, "pictures", "program1-01-main-window.png")
    if os.path.isfile(main_window):
        shutil.copyfile(main_window, os.path.join(show.record.directory, "pellucor.png"))

    show.boot(m, "3. The next start runs the backup",
              "The PC restarts into DOS by itself: the imaging tool writes C: into the image on D:, and "
              "the PC starts Windows again, its boot menu now offering 还原系统.")
    if not os.path.isfile(m.host_path(IMAGE)):
        raise CycleFailed(IMAGE + " was not written")
    backed_up = m.snapshot()
    show.say("   %s: %d bytes" % (IMAGE, os.path.getsize(m.host_path(IMAGE))))
    show.say("   C: against before the staging:")
    show.show_changes(installed, backed_up, "     ")
    show.boot_ini(m, "boot.ini now, with the restore entry:")

    show.heading("4. In Windows, files on C: change",
                 "Later, in Windows, a report is overwritten, a file is deleted and an unwanted program "
                 "lands on the desktop.")
    change_files_in_windows(show, m, backed_up)

    choice = restore_entry_number(m)
    if not choice:
        raise CycleFailed("boot.ini has no restore entry")
    show.boot(m, "5. The next start: 还原系统 in the boot menu, the restore menu restores",
              "At the next start the person picks 还原系统 in the boot menu and lets the restore menu "
              "count down: C: is written back from the image and Windows starts.",
              boot_choices=[choice], menu=["wait"])

    show.heading("6. C: against the backup", "C: holds again what it held when it was backed up.")
    changes = describe_changes(backed_up, m.snapshot())
    if changes:
        show.show_changes(backed_up, m.snapshot())
        raise CycleFailed("C: is not as it was backed up")
    show.say("   C: is as it was backed up: %d files and folders the same, %s back, %s gone, %s back."
             % (len(backed_up), CHANGED_FILE.split("/")[-1], ADDED_FILE.split("/")[-1],
                REMOVED_FILE.split("/")[-1]))
    return "passed: C: is as it was backed up"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", help="where the runs are kept (default BUILD/demo)")
    parser.add_argument("--watch", action="store_true", help="the person at $DISPLAY clicks")
    parser.add_argument("--scenario", help="one of --list instead of the whole loop")
    parser.add_argument("--list", action="store_true", help="the scenarios")
    parser.add_argument("--check", action="store_true",
                        help="only check the arguments (the run command asks before it builds)")
    args = parser.parse_args()
    if args.list:
        for name, (title, _) in demo_scenarios.SCENARIOS.items():
            print("%-16s %s" % (name, title))
        return 0
    if args.scenario and args.scenario not in demo_scenarios.SCENARIOS:
        print("no scenario %s; there are: %s" % (args.scenario, ", ".join(demo_scenarios.SCENARIOS)))
        return 1
    if args.check:
        return 0
    build = os.path.abspath(args.build)
    tools = Tools(ROOT, build)
    if tools.missing():
        print("not built: " + ", ".join(tools.missing()))
        return 1
    demo_dir = os.path.abspath(args.out) if args.out else os.path.join(build, "demo")
    if args.scenario:
        title, story = demo_scenarios.SCENARIOS[args.scenario]
        out = os.path.join(demo_dir, demo_page.SCENARIO_PREFIX + args.scenario)
        command = "bash scripts/run.sh --scenario " + args.scenario
    else:
        title, story, out, command = LOOP_TITLE, the_whole_loop, demo_dir, "bash scripts/run.sh"
    forget_last_run(out)
    show = Show(RunRecord(out, title, command))
    print(title + ".", flush=True)
    m = Machine(tools, os.path.join(out, "machine"), os.path.join(demo_dir, "prefix"))
    status = 1
    try:
        outcome = story(show, m, args.watch)
        status = DIFFERS if outcome.startswith("differs") else 0
    except PersonEnded:
        outcome = "ended by the person at the screen"
        status = 0
    except CycleFailed as failure:
        show.say("FAILED: %s" % failure)
        outcome = "failed: " + str(failure).splitlines()[0]
    finally:
        m.stop_wine()
    show.record.finish(outcome)
    page = finish_pages(demo_dir, out)
    print()
    print("%s   pictures: %s   traces: %s/start-*.log" % (
        outcome, os.path.relpath(os.path.join(out, "pictures"), ROOT), os.path.relpath(out, ROOT)))
    print("The run step by step, with its pictures: " + os.path.relpath(page, ROOT))
    return status


def forget_last_run(out):
    """What an earlier run of the same story left: its pictures, traces and
    record (the machine is made anew, scenario folders stay)."""
    shutil.rmtree(os.path.join(out, "pictures"), ignore_errors=True)
    for name in os.listdir(out) if os.path.isdir(out) else []:
        if name == "run.json" or (name.startswith("start-") and name.endswith(".log")):
            os.remove(os.path.join(out, name))


def finish_pages(demo_dir, out):
    for page in demo_page.write_pages(demo_dir):
        for missing in demo_page.missing_files(page):
            print("page %s links a file that is not there: %s" % (page, missing))
        for blank in demo_page.blank_pictures(page):
            print("page %s shows a blank picture: %s" % (page, blank))
    return os.path.join(out, demo_page.PAGE)


if __name__ == "__main__":
    sys.exit(main())
