"""Where a whole cycle runs when two run at once: its slot.

A cycle drives Wine for most of its time, one program start after another,
and waits on it; two cycles at once nearly halve the time of them all. Each
slot has its own Wine prefix, made once and copied, and its own X display:
two cycles on one display would share its keyboard focus and its screen,
and the run command's stand-in person presses keys through X.

ctest hands out the slots (the cycle tests ask for one of the resource
`cycle_slots`, tests/cycle/CMakeLists.txt, and scripts/test.sh gives ctest
the slots' list). Run by hand, or by a ctest without that list, a cycle
takes slot 0; a lock on the slot then makes cycles that meet there take
turns, as they did when there was one prefix.
"""

import contextlib
import fcntl
import os
import subprocess
import tempfile
import time

SLOT_VARIABLE = "CTEST_RESOURCE_GROUP_0_CYCLE_SLOTS"


def slot_from_environment(environ=None):
    """The slot ctest gave this test ("id:1,slots:1"), or "0"."""
    value = (environ if environ is not None else os.environ).get(SLOT_VARIABLE, "")
    for field in value.split(","):
        key, _, word = field.partition(":")
        if key == "id" and word.isdigit():
            return word
    return "0"


def prefix_for(build, slot):
    """Slot 0 keeps the prefix's old place, so a prefix made before stays
    in use."""
    return os.path.join(build, "cycle", "prefix" if slot == "0" else "prefix-" + slot)


@contextlib.contextmanager
def slot_held(build, slot):
    """The slot's lock, held while the cycle uses its prefix and display."""
    os.makedirs(os.path.join(build, "cycle"), exist_ok=True)
    with open(os.path.join(build, "cycle", "slot-%s.lock" % slot), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


@contextlib.contextmanager
def display_for(slot):
    """Slot 0 uses $DISPLAY; every other slot a private Xvfb of its own,
    for the length of the cycle. Sets DISPLAY in this process, so that
    Wine and xdotool started from here use it."""
    if slot == "0":
        yield os.environ.get("DISPLAY", "")
        return
    with tempfile.TemporaryFile() as number:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"], pass_fds=(number.fileno(),), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            display = wait_for_display_number(number, xvfb)
            before = os.environ.get("DISPLAY")
            os.environ["DISPLAY"] = display
            try:
                yield display
            finally:
                if before is None:
                    del os.environ["DISPLAY"]
                else:
                    os.environ["DISPLAY"] = before
        finally:
            xvfb.kill()
            xvfb.wait()


def wait_for_display_number(number, xvfb, tries=200):
    """Xvfb writes the number it took, and a line end, once it takes
    clients."""
    for _ in range(tries):
        number.seek(0)
        text = number.read().decode()
        if text.endswith("\n") and text.strip().isdigit():
            return ":" + text.strip()
        if xvfb.poll() is not None:
            break
        time.sleep(0.05)
    raise RuntimeError("Xvfb did not start")
