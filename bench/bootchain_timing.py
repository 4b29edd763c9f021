#!/usr/bin/env python3
"""Times the boot chain in QEMU: from power-on to the boot image's first
sector, against booting the same image directly as floppy A:.

The disk is the boot-chain test's (tests/bootchain/run_bootchain.py): our
stand-in for the NT boot loader, Avldr.bin, and Avlgo.sys with the test
floppy as ghost.img on partition 1. The floppy's boot sector ends QEMU
through isa-debug-exit, so a boot's time is from QEMU leaving its paused
start (QMP "cont": power-on) to QEMU ending. QEMU's own start-up is not
counted.

Timed boots run with nothing watching them. Separate boots find the stages:
they read the screen through QMP every few milliseconds and note when each
loader's first words appear, which slows the guest a little, so the stages
are shares of those boots, scaled to the timed total.

Prints lines for bench/run.sh:
  bootchain direct MS        one per timed boot of the image alone
  bootchain chain-FS MS      one per timed boot through the chain
  stage FS NAME MS           the median stage times of the watched boots
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "bootchain"))
import run_bootchain as chain  # noqa: E402

BOUND_SECONDS = 60
WATCH_POLL_SECONDS = 0.005

# What each loader writes first, in boot order, and the stage it ends.
STAGE_MARKS = [
    ("BIOS and the NT loader's stand-in: to Avldr.bin's search", "Try (hd0,0)"),
    ("Avldr.bin finds and reads Avlgo.sys; GRUB unpacks its core", "Welcome to GRUB!"),
    ("GRUB: modules, grub.cfg, MEMDISK and ghost.img read through the BIOS", "MEMDISK"),
]
LAST_STAGE = "MEMDISK moves the image and boots its first sector"


def qemu_command(drive_args, log_path, qmp_path):
    return [
        "timeout", "--kill-after=5", str(BOUND_SECONDS + 10),
        "qemu-system-i386", "-accel", "tcg", "-machine", "pc", "-m", "64",
        "-display", "none", "-nic", "none", "-no-reboot", "-S",
        "-debugcon", f"file:{log_path}",
        "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
        "-qmp", f"unix:{qmp_path},server=on,wait=off",
    ] + drive_args


def boot(drive_args, work, watch):
    """One boot to the image's first sector: its seconds from power-on, and
    when `watch`, the seconds at which each of STAGE_MARKS first showed."""
    log_path = os.path.join(work, "debugcon.log")
    if os.path.exists(log_path):
        os.remove(log_path)
    socket_dir = tempfile.mkdtemp(prefix="bench-boot-")
    qmp_path = os.path.join(socket_dir, "qmp.sock")
    qemu = subprocess.Popen(qemu_command(drive_args, log_path, qmp_path),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    qmp = None
    seen = {}
    try:
        qmp = chain.Qmp(qmp_path, qemu, time.monotonic() + BOUND_SECONDS)
        power_on = time.monotonic()
        qmp.command("cont")
        try:
            while watch and len(seen) < len(STAGE_MARKS):
                screen = chain.read_screen(qmp, work)
                now = time.monotonic() - power_on
                for _, mark in STAGE_MARKS:
                    if mark in screen and mark not in seen:
                        seen[mark] = now
                if now > BOUND_SECONDS:
                    break
                time.sleep(WATCH_POLL_SECONDS)
        except chain.QemuGone:
            pass
        try:
            qemu.wait(timeout=BOUND_SECONDS)
        except subprocess.TimeoutExpired:
            raise chain.CaseFailed("the boot did not end")
        total = time.monotonic() - power_on
    finally:
        if qmp:
            qmp.close()
        if qemu.poll() is None:
            qemu.kill()
        output = qemu.communicate()[0].decode(errors="replace")
        shutil.rmtree(socket_dir, ignore_errors=True)
    if chain.MARKER not in chain.read_log(log_path):
        raise chain.CaseFailed(f"the image's boot sector never ran:\n{output}")
    if watch and len(seen) < len(STAGE_MARKS):
        missing = [mark for _, mark in STAGE_MARKS if mark not in seen]
        raise chain.CaseFailed(f"never on the screen: {missing}")
    return total, [seen[mark] for _, mark in STAGE_MARKS] if watch else []


def stage_times(marks, total):
    """The lengths of the stages of one watched boot."""
    ends = marks + [total]
    return [end - start for start, end in zip([0.0] + marks, ends)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--avldr", required=True)
    parser.add_argument("--avlgo", required=True)
    parser.add_argument("--mbr", required=True, help="the assembled stand-in MBR")
    parser.add_argument("--floppy", required=True, help="the assembled test floppy")
    parser.add_argument("--work", required=True, help="scratch directory")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--filesystems", default="fat32,ntfs")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    disks = {}
    for fs in args.filesystems.split(","):
        fs_work = os.path.join(args.work, fs)
        os.makedirs(fs_work)
        disks[fs] = chain.make_disk(chain.CASES[fs], args, fs_work)

    direct = ["-boot", "a", "-drive", f"file={args.floppy},format=raw,if=floppy,index=0,readonly=on"]
    for _ in range(args.runs):
        # In turn, so a slower moment of the machine weighs on both alike.
        print(f"bootchain direct {boot(direct, args.work, False)[0] * 1000:.0f}", flush=True)
        for fs, disk in disks.items():
            drive = ["-boot", "c", "-drive", f"file={disk},format=raw,if=ide,index=0"]
            print(f"bootchain chain-{fs} {boot(drive, args.work, False)[0] * 1000:.0f}",
                  flush=True)

    names = [name for name, _ in STAGE_MARKS] + [LAST_STAGE]
    for fs, disk in disks.items():
        drive = ["-boot", "c", "-drive", f"file={disk},format=raw,if=ide,index=0"]
        watched = []
        for _ in range(max(3, args.runs // 2)):
            total, marks = boot(drive, args.work, True)
            watched.append(stage_times(marks, total))
        for index, name in enumerate(names):
            median = statistics.median(stages[index] for stages in watched)
            print(f"stage {fs} {median * 1000:.0f} {name}", flush=True)
    shutil.rmtree(args.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except chain.CaseFailed as failure:
        print(f"bootchain_timing: {failure}", file=sys.stderr)
        sys.exit(1)
