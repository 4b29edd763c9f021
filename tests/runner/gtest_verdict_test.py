"""The verdict on one run of a test program (scripts/gtest_verdict.py), on
reports and output written by a real GoogleTest program:
    gtest_verdict_test.py PROBE"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
import gtest_verdict  # noqa: E402

PROBE = None

# filter, exit status to judge (None: the probe's own), passes, a line the
# verdict must print
CASES = [
    ("Probe.Passes:Probe.AlsoPasses", None, True, None),
    # Wine's crash at exit: every case passed, the process did not.
    ("Probe.Passes", 139, False, "every case passed, but the program exited with status 139"),
    ("Probe.Passes:Probe.Fails", None, False, "failed case: Probe.Fails"),
    ("Probe.Passes:Probe.FailsInCodePage936", None, False,
     "failed case: Probe.FailsInCodePage936"),
    ("Probe.Passes:Probe.Dies", None, False, "the program stopped during Probe.Dies"),
    ("NoSuch.Case", None, False, "the program ran no test case"),
]


def run_probe(case_filter, folder):
    report = os.path.join(folder, "report.xml")
    run = subprocess.run([PROBE, f"--gtest_filter={case_filter}", f"--gtest_output=xml:{report}"],
                         capture_output=True, text=True, errors="replace")
    return run.returncode, report, run.stdout + run.stderr


class VerdictTest(unittest.TestCase):
    def test_runs_of_the_probe(self):
        for case_filter, status, passes, line in CASES:
            with self.subTest(case_filter=case_filter, status=status), \
                    tempfile.TemporaryDirectory() as folder:
                own_status, report, output = run_probe(case_filter, folder)
                lines, passed = gtest_verdict.verdict(
                    own_status if status is None else status, report, output)
                self.assertEqual(passed, passes, lines)
                if line:
                    self.assertTrue(any(line in printed for printed in lines), lines)

    def test_a_passing_failed_case_is_not_named(self):
        with tempfile.TemporaryDirectory() as folder:
            lines, _ = gtest_verdict.verdict(*run_probe("Probe.Passes:Probe.Fails", folder))
        self.assertEqual(lines, ["failed case: Probe.Fails"])


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
