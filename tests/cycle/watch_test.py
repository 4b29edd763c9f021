#!/usr/bin/env python3
"""The run command's interactive mode, with a stand-in for the person at
the screen who presses keys (xdotool) as the >> lines say, or otherwise:

- pressing everything as asked, the run raises no alarm (a dialog the run
  asked for is never taken for one the person opened);
- pressing the undo (撤消备份) where 退出 is asked, the run says the window
  is the person's, waits for their answers, says that nothing is staged any
  more and asks again from the operation's first step, and the whole loop
  then goes on to pass.

Needs the build, an X display and root (the run mounts C:):
  watch_test.py --build DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cycle_slot  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = None
# The whole loop takes about 10 s once the Wine prefix is there;
# a run that waits for an answer nobody gives is ended then.
BOUND_S = 150

AS_ASKED = [("备 份", "alt+b"), ("确定 (Enter)", "Return"), ("确 定", "Return"), ("stay in Windows", "Escape"),
            ("退出", "alt+q")]
UNDO_INSTEAD_OF_EXIT = AS_ASKED[:4] + [("退出", "alt+u"), ("This one is yours", "Return"),
                                       ("This one is yours", "Return")] + AS_ASKED


def run_as_person(plan, out):
    """Runs the whole loop in watch mode, pressing each plan's keys when a
    >> line holds its words, in order; returns (status, printed lines)."""
    process = subprocess.Popen([sys.executable, os.path.join(HERE, "demo.py"), "--build", BUILD, "--out", out,
                                "--watch"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    plan = list(plan)
    lines = []
    watchdog = threading.Timer(BOUND_S, process.kill)
    watchdog.start()
    for raw in process.stdout:
        line = raw.decode("utf-8", "replace").rstrip("\n")
        lines.append(line)
        if line.lstrip().startswith(">>") and plan and plan[0][0] in line:
            time.sleep(1.0)  # Wine takes a moment before a new window takes keys
            subprocess.run(["xdotool", "key", plan.pop(0)[1]], check=True)
    watchdog.cancel()
    return process.wait(), lines


@unittest.skipIf(not os.environ.get("DISPLAY") or os.geteuid() != 0, "needs an X display and root")
class WatchModeTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="watch-", dir=BUILD)
        # The run makes its prefix when it finds none (about 20 s); a copy of
        # the slot's prepared one takes a second.
        prepared = cycle_slot.prefix_for(BUILD, cycle_slot.slot_from_environment())
        if os.path.isfile(os.path.join(prepared, "system.reg")):
            subprocess.run(["cp", "-a", prepared, os.path.join(self.out, "prefix")], check=True)

    def tearDown(self):
        subprocess.run(["bash", os.path.join(HERE, "..", "..", "scripts", "release-mounts.sh"), self.out],
                       check=False)
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=os.path.join(self.out, "prefix")),
                       check=False, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.out, ignore_errors=True)

    def test_the_persons_way_is_followed(self):
        cases = [
            # (plan, lines that must show, whether an alarm is raised)
            (AS_ASKED, [], False),
            (UNDO_INSTEAD_OF_EXIT, ["opened a window the run did not ask for", "撤消操作",
                                    "nothing is staged", "Once more, from the start of the operation"], True),
        ]
        for plan, expected, alarm in cases:
            with self.subTest(plan=[keys for _, keys in plan]):
                status, lines = run_as_person(plan, self.out)
                text = "\n".join(lines)
                self.assertEqual(status, 0, text[-3000:])
                self.assertIn("passed: C: is as it was backed up", text)
                self.assertEqual(any(l.lstrip().startswith("!!") for l in lines), alarm, text[-3000:])
                for words in expected:
                    self.assertIn(words, text)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args, rest = parser.parse_known_args()
    BUILD = os.path.abspath(args.build)
    # The stand-in person's keys go to the display's focus: the test has
    # its slot's display to itself.
    slot = cycle_slot.slot_from_environment()
    with cycle_slot.slot_held(BUILD, slot), cycle_slot.display_for(slot):
        program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
