#!/usr/bin/env python3
"""Boots the real boot chain in QEMU, one case of CASES per run.

The disk: sector 0 is our stand-in for the NT boot loader (it loads the
16 sectors after it, Avldr.bin, to 0000:7C00 and jumps there with DL=80h),
partitions start at sector 2048. Partition images are made as files with
mtools and ntfs-3g's tools; a compressed NTFS partition alone is mounted,
with ntfs-3g (root and /dev/fuse), since only a file written into a
compressed folder through the driver comes out compressed. The stand-in for ghost.img is a
floppy whose boot sector writes MARKER and a report of how it was started
to QEMU's debug console and ends the run through isa-debug-exit.

A case either boots the floppy (MARKER logged, QEMU ends by itself) or
reaches a screen that shows where the chain stopped; the screen is read
from text memory at B800:0000 through QMP. A booted floppy's report must
say that it is MEMDISK's floppy A: of 80 x 2 x 18 and that all its sectors
read back with the image's own checksum (floppy_report_expected). Cases
with a wrong second stage (built from wrong-loaders/) boot it too, and their
report must differ from that exactly where that stage is wrong: the
proof that the report catches a chain without MEMDISK's floppy. Every run is
bounded: by our own deadline, and by `timeout` around QEMU should the driver
itself fail.
"""

import argparse
import dataclasses
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import traceback

from make_test_floppy import LAST_SECTOR_TEXT, checksum as floppy_checksum, unit_kind, unit_sizes

MARKER = b"PELLUCOR-TEST-FLOPPY-BOOTED"


def floppy_report_expected(image):
    """What test_floppy.asm reports when MEMDISK presents `image` as floppy
    A: of 80 cylinders, 2 heads and 18 sectors: started with DL=00h; INT 13h
    AH=08h gives last cylinder 79 (4Fh), last sector 18 (12h), last head 1;
    MEMDISK's installation check answers "!M", "EM", "DI", "SK"; cylinder
    79, head 1, sector 18 is the image's last sector, which holds the text;
    and every sector read gives the image's own checksum."""
    return {
        "drive": "DL=00",
        "geometry": "CF=0 CX=4F12 DH=01",
        "memdisk": "EAX=4D21 ECX=4D45 EDX=4944 EBX=4B53",
        "last-sector": "CF=0 TEXT=" + LAST_SECTOR_TEXT.decode("ascii"),
        "checksum": "CF=0 SUMS=" + floppy_checksum(image),
    }

DEBUG_EXIT_STATUS = 3  # isa-debug-exit: (value 1 << 1) | 1

SECTOR = 512
LOADER_SECTORS = 16
FIRST_PARTITION_LBA = 2048
PARTITION_SECTORS = 48 * 1024 * 1024 // SECTOR  # FAT32 needs about 33 MiB at least
HEADS, SECTORS_PER_TRACK = 255, 63  # the geometry the partition table and mkntfs state
PARTITION_TYPES = {"fat32": 0x0C, "ntfs": 0x07, "damaged-ntfs": 0x07, "compressed-ntfs": 0x07}
# NTFS attributes as ntfs-3g's system.ntfs_attrib_be gives them: a folder
# marked compressed (directory 0x10, compressed 0x800, hidden and system as
# the root has them) makes the files written into it compressed (0x800 with
# archive 0x20).
FILE_ATTRIBUTE_COMPRESSED = 0x800
COMPRESSED_ROOT = 0x816
COMPRESSED_FILE = 0x820

POLL_SECONDS = 0.25


@dataclasses.dataclass
class Partition:
    # "damaged-ntfs": an NTFS volume whose first MFT record is marked bad,
    # so the first stage's NTFS record takes its failure path.
    # "compressed-ntfs": an NTFS volume whose root is marked compressed, as
    # "Compress drive" leaves it, and whose files are written compressed.
    filesystem: str
    files: tuple  # names as they are written to the volume


@dataclasses.dataclass
class Case:
    partitions: list
    # None: the floppy must boot. Otherwise whole lines that must follow
    # one another on the screen, with the floppy never booted.
    screen: list = None
    # The second stage: None for the build's Avlgo.sys, else one of
    # wrong-loaders/, whose booted floppy must report exactly these lines
    # of floppy_report_expected as different.
    wrong_loader: str = None
    refused: tuple = ()


CASES = {
    # The loaders look for AVLGO.SYS and GHOST.IMG whatever the letter case
    # of the names on FAT.
    "fat32": Case([Partition("fat32", ("AVLGO.SYS", "GHOST.IMG"))]),
    "ntfs": Case([Partition("ntfs", ("Avlgo.sys", "ghost.img"))]),
    # The system on partition 2: the first stage searches every partition
    # and finds Avlgo.sys there, but GRUB takes ghost.img from partition 1
    # only and stops with its error.
    "image-on-partition-2": Case(
        [Partition("ntfs", ()), Partition("fat32", ("Avlgo.sys", "ghost.img"))],
        screen=["Try (hd0,0): NTFS5: No avlgo.sys",
                "Try (hd0,1): FAT32: Welcome to GRUB!",
                "error: file `/ghost.img' not found."]),
    # No Avlgo.sys anywhere: each record says so and hands back to the search
    # until no partition is left. The damaged NTFS volume goes through the
    # failure path that the long name overlaps, whose error digit now always
    # reads "0". The last message names the file searched for; a countdown
    # follows (not checked: it changes every second).
    "no-avlgo": Case(
        [Partition("ntfs", ("ghost.img",)), Partition("fat32", ("ghost.img",)),
         Partition("damaged-ntfs", ())],
        screen=["Try (hd0,0): NTFS5: No avlgo.sys",
                "Try (hd0,1): FAT32: No AVLGO   SYS",
                "Try (hd0,2): NTFS5: 0",
                "Try (hd0,3): invalid or null",
                "Try (fd0): invalid or null",
                "Avlgo.sys missing.",
                "Press space bar to hold the screen, any other key to boot previous MBR ..."]),
    # "Compress drive" set on the NTFS system drive: Avlgo.sys and ghost.img
    # are written compressed. The first stage reads them; the second stage
    # reads ghost.img through GRUB's ntfscomp, which Avlgo.sys carries.
    "compressed-ntfs": Case([Partition("compressed-ntfs", ("Avlgo.sys", "ghost.img"))]),
    # The same disk with Avlgo.sys built without ntfscomp stops at GRUB's
    # error at every start.
    "compressed-ntfs-without-ntfscomp": Case(
        [Partition("compressed-ntfs", ("Avlgo.sys", "ghost.img"))],
        wrong_loader="without-ntfscomp",
        screen=["Try (hd0,0): NTFS5: Welcome to GRUB!",
                "error: module `ntfscomp' isn't loaded."]),
    # Second stages that start the floppy other than as MEMDISK's floppy A:.
    # GRUB's chainloader runs its boot sector from the hard disk, drive 80h,
    # whose second sector holds no checksum code (Avldr.bin).
    "chainloaded": Case([Partition("fat32", ("Avlgo.sys", "ghost.img"))],
                        wrong_loader="chainload",
                        refused=("drive", "geometry", "memdisk", "last-sector", "checksum")),
    # MEMDISK with the geometry but "harddisk": all is right but the drive.
    "memdisk-as-harddisk": Case([Partition("fat32", ("Avlgo.sys", "ghost.img"))],
                                wrong_loader="memdisk-harddisk", refused=("drive",)),
    # MEMDISK's floppy A: with 40 x 2 x 36: cylinder 79 does not exist, and
    # reading every track of 80 x 2 x 18 fails at cylinder 40.
    "memdisk-other-geometry": Case([Partition("fat32", ("Avlgo.sys", "ghost.img"))],
                                   wrong_loader="memdisk-other-geometry",
                                   refused=("geometry", "last-sector", "checksum")),
}


class CaseFailed(Exception):
    pass


class QemuGone(Exception):
    """QEMU closed its QMP socket, as it does when it ends."""


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise CaseFailed(f"{' '.join(command)} failed ({result.returncode}):\n"
                         f"{result.stdout}{result.stderr}")


def make_partition(partition, start_lba, path, sources):
    size = PARTITION_SECTORS * SECTOR
    if partition.filesystem == "fat32":
        run(["mkfs.vfat", "-F", "32", "-s", "1", "-h", str(start_lba), "-C", path,
             str(size // 1024)])
        env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        for name in partition.files:
            run(["mcopy", "-i", path, sources[name.lower()], "::" + name], env=env)
    elif partition.filesystem in ("ntfs", "damaged-ntfs"):
        with open(path, "wb") as image:
            image.truncate(size)
        run(["mkntfs", "-F", "-Q", "-q", "-s", str(SECTOR), "-p", str(start_lba),
             "-H", str(HEADS), "-S", str(SECTORS_PER_TRACK), path])
        for name in partition.files:
            run(["ntfscp", "-f", path, sources[name.lower()], name])
        if partition.filesystem == "damaged-ntfs":
            mark_first_mft_record_bad(path)
    elif partition.filesystem == "compressed-ntfs":
        with open(path, "wb") as image:
            image.truncate(size)
        run(["mkntfs", "-F", "-Q", "-q", "-s", str(SECTOR), "-c", "4096", "-p", str(start_lba),
             "-H", str(HEADS), "-S", str(SECTORS_PER_TRACK), path])
        copy_compressed(path, partition.files, sources)
    else:
        raise ValueError(partition.filesystem)


def copy_compressed(volume, names, sources):
    """Mounts the volume with ntfs-3g's compression, marks its root
    compressed and copies the files in; each must come out compressed."""
    missing = [what for what, ok in (("root", os.geteuid() == 0),
                                     ("/dev/fuse", os.path.exists("/dev/fuse")),
                                     ("ntfs-3g", shutil.which("ntfs-3g"))) if not ok]
    if missing:
        raise CaseFailed("a compressed NTFS partition is made by mounting it with ntfs-3g, "
                         "which needs " + ", ".join(missing))
    mount_point = tempfile.mkdtemp(prefix="bootchain-ntfs-")
    # In the foreground, so that its end, after the unmount, says that the
    # volume is written whole.
    driver = subprocess.Popen(["ntfs-3g", "-o", "compression,no_detach", volume, mount_point],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 30
    while not os.path.ismount(mount_point):
        if driver.poll() is not None or time.monotonic() > deadline:
            driver.kill()
            output = driver.communicate()[0].decode(errors="replace")
            os.rmdir(mount_point)
            raise CaseFailed(f"ntfs-3g did not mount {volume}:\n{output}")
        time.sleep(0.05)
    try:
        os.setxattr(mount_point, "system.ntfs_attrib_be", struct.pack(">I", COMPRESSED_ROOT))
        for name in names:
            target = os.path.join(mount_point, name)
            shutil.copyfile(sources[name.lower()], target)
            attributes, = struct.unpack(">I", os.getxattr(target, "system.ntfs_attrib_be"))
            if not attributes & FILE_ATTRIBUTE_COMPRESSED:
                raise CaseFailed(f"{name} was written uncompressed (attributes {attributes:#x}, "
                                 f"expected {COMPRESSED_FILE:#x})")
            if name.lower() == "ghost.img":
                check_units_stored(target)
    finally:
        run(["umount", mount_point])
        try:
            driver.wait(timeout=30)
        except subprocess.TimeoutExpired:
            driver.kill()
            raise CaseFailed(f"ntfs-3g did not end after unmounting {volume}")
        finally:
            os.rmdir(mount_point)


def check_units_stored(path):
    """The test floppy's units as NTFS stores them compressed: each
    incompressible one whole, each compressible one in less than half its
    size, each zero one not at all. Else the boot proves less than it seems."""
    size = os.path.getsize(path)
    kinds = {}
    for index, unit_size in enumerate(unit_sizes(size)):
        kinds[unit_kind(index)] = kinds.get(unit_kind(index), 0) + unit_size
    stored = os.stat(path).st_blocks * 512
    least = kinds["incompressible"]
    if not least <= stored < least + kinds["compressible"] // 2:
        raise CaseFailed(f"{path} takes {stored} bytes on the volume; its units would take from "
                         f"{least} (incompressible) to less than half of {kinds['compressible']} "
                         f"more (compressible), none for the {kinds['zero']} zero bytes")


def mark_first_mft_record_bad(path):
    """Overwrites the "FILE" signature of $MFT's own record with "BAAD",
    NTFS's mark for a record that failed its checks."""
    with open(path, "r+b") as volume:
        boot_sector = volume.read(SECTOR)
        bytes_per_sector, = struct.unpack_from("<H", boot_sector, 0x0B)
        sectors_per_cluster = boot_sector[0x0D]
        mft_cluster, = struct.unpack_from("<Q", boot_sector, 0x30)
        volume.seek(mft_cluster * sectors_per_cluster * bytes_per_sector)
        if volume.read(4) != b"FILE":
            raise CaseFailed(f"{path}: no MFT record where the boot sector says")
        volume.seek(-4, os.SEEK_CUR)
        volume.write(b"BAAD")


def chs(lba):
    cylinder = lba // (HEADS * SECTORS_PER_TRACK)
    if cylinder > 1023:
        return bytes([HEADS - 1, SECTORS_PER_TRACK | 0xC0, 0xFF])
    head = lba // SECTORS_PER_TRACK % HEADS
    sector = lba % SECTORS_PER_TRACK + 1
    return bytes([head, sector | (cylinder >> 2 & 0xC0), cylinder & 0xFF])


def partition_entry(active, kind, start, count):
    return (bytes([0x80 if active else 0]) + chs(start) + bytes([kind]) +
            chs(start + count - 1) + struct.pack("<II", start, count))


def make_disk(case, args, work):
    with open(args.avldr, "rb") as f:
        loader = f.read()
    if len(loader) != LOADER_SECTORS * SECTOR:
        raise CaseFailed(f"{args.avldr} is {len(loader)} bytes, not {LOADER_SECTORS} sectors")
    with open(args.mbr, "rb") as f:
        mbr = bytearray(f.read())
    avlgo = args.avlgo
    if case.wrong_loader:
        avlgo = os.path.join(args.wrong_loaders, case.wrong_loader + ".sys")
    sources = {"avlgo.sys": avlgo, "ghost.img": args.floppy}

    disk_path = os.path.join(work, "disk.img")
    start = FIRST_PARTITION_LBA
    with open(disk_path, "wb") as disk:
        for index, partition in enumerate(case.partitions):
            part_path = os.path.join(work, f"partition{index + 1}.img")
            make_partition(partition, start, part_path, sources)
            entry_at = 0x1BE + 16 * index
            mbr[entry_at:entry_at + 16] = partition_entry(
                index == 0, PARTITION_TYPES[partition.filesystem], start, PARTITION_SECTORS)
            disk.seek(start * SECTOR)
            with open(part_path, "rb") as part:
                shutil.copyfileobj(part, disk)
            os.remove(part_path)
            start += PARTITION_SECTORS
        disk.seek(0)
        disk.write(mbr)
        disk.write(loader)
    return disk_path


class Qmp:
    """Just enough of QEMU's machine protocol to read memory and quit."""

    def __init__(self, path, qemu, deadline):
        while True:
            self.sock = socket.socket(socket.AF_UNIX)
            try:
                self.sock.connect(path)
                break
            except OSError:
                self.sock.close()
                if qemu.poll() is not None:
                    raise QemuGone()
                if time.monotonic() > deadline:
                    raise CaseFailed("QEMU's QMP socket never came up")
                time.sleep(0.05)
        self.stream = self.sock.makefile("rw")
        self._reply_line()  # greeting
        self.command("qmp_capabilities")

    def _reply_line(self):
        try:
            line = self.stream.readline()
        except OSError as error:
            raise QemuGone() from error
        if not line:
            raise QemuGone()
        return json.loads(line)

    def command(self, name, **arguments):
        request = {"execute": name}
        if arguments:
            request["arguments"] = arguments
        try:
            self.stream.write(json.dumps(request) + "\n")
            self.stream.flush()
        except OSError as error:
            raise QemuGone() from error
        while True:
            reply = self._reply_line()
            if "error" in reply:
                raise CaseFailed(f"QMP {name}: {reply['error']}")
            if "return" in reply:
                return reply["return"]

    def close(self):
        # A request that QEMU ended before reading stays in the buffer, and
        # closing would try to send it again into the dead socket.
        try:
            self.stream.close()
        except OSError:
            pass
        self.sock.close()


def read_screen(qmp, work):
    dump = os.path.join(work, "screen.bin")
    qmp.command("pmemsave", val=0xB8000, size=80 * 25 * 2, filename=dump)
    with open(dump, "rb") as f:
        cells = f.read()
    # Cells never written hold NUL, which shows as a blank.
    text = cells[0::2].replace(b"\0", b" ").decode("cp437")
    return "\n".join(text[row * 80:(row + 1) * 80].rstrip() for row in range(25)).rstrip()


def read_log(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def boot(case, disk, work, bound):
    log_path = os.path.join(work, "debugcon.log")
    socket_dir = tempfile.mkdtemp(prefix="bootchain-")  # short path for the socket
    qmp_path = os.path.join(socket_dir, "qmp.sock")
    command = [
        "timeout", "--kill-after=5", str(bound + 10),
        "qemu-system-i386", "-accel", "tcg", "-machine", "pc", "-m", "64",
        "-display", "none", "-nic", "none", "-no-reboot", "-boot", "c",
        "-drive", f"file={disk},format=raw,if=ide,index=0",
        "-debugcon", f"file:{log_path}",
        "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
        "-qmp", f"unix:{qmp_path},server=on,wait=off",
    ]
    qemu = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + bound
    qmp = None
    screen = ""
    try:
        try:
            qmp = Qmp(qmp_path, qemu, deadline)
            while time.monotonic() < deadline and qemu.poll() is None:
                screen = read_screen(qmp, work)
                if case.screen and screen_shows(screen, case.screen):
                    break
                time.sleep(POLL_SECONDS)
        except QemuGone:
            # It ended by itself. The socket closes a moment before the
            # process is gone, so wait for it before asking whether it runs.
            try:
                qemu.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        running = qemu.poll() is None
        if running:
            try:
                qmp.command("quit")
            except QemuGone:
                pass
    finally:
        if qmp:
            qmp.close()
        try:
            output = qemu.communicate(timeout=15)[0]
        except subprocess.TimeoutExpired:
            qemu.terminate()  # `timeout` passes SIGTERM on to QEMU
            try:
                output = qemu.communicate(timeout=10)[0]
            except subprocess.TimeoutExpired:
                qemu.kill()
                output = qemu.communicate()[0]
        output = output.decode(errors="replace")
        shutil.rmtree(socket_dir, ignore_errors=True)
    return running, qemu.returncode, screen, read_log(log_path), output


def screen_shows(screen, lines):
    """Whether `lines` are whole lines of the screen, one after another,
    blank lines between them aside."""
    shown = [line for line in screen.splitlines() if line.strip()]
    return any(shown[at:at + len(lines)] == lines for at in range(len(shown)))


def floppy_report(log):
    """The floppy's report lines after its marker, by name."""
    report = {}
    for line in log.split(MARKER, 1)[1].decode("ascii", "replace").splitlines():
        name, _, value = line.partition(" ")
        if name:
            report[name] = value
    return report


def check(case, expected_report, running, status, screen, log, output, bound):
    seen = f"\n--- screen ---\n{screen}\n--- debug console ---\n{log!r}\n--- qemu ---\n{output}"
    if case.screen is None:
        if running:
            raise CaseFailed(f"the floppy did not boot within {bound} s{seen}")
        if MARKER not in log or status != DEBUG_EXIT_STATUS:
            raise CaseFailed(f"QEMU ended with status {status} without the floppy's marker{seen}")
        report = floppy_report(log)
        differing = sorted(name for name, expected in expected_report.items()
                           if report.get(name) != expected)
        if differing != sorted(case.refused):
            wrong = "\n".join(f"  {name}: {report.get(name)!r}, MEMDISK's floppy A: gives "
                              f"{expected_report[name]!r}" for name in differing) or "  nothing"
            raise CaseFailed(f"the floppy booted, but not as expected; it reports as wrong:\n"
                             f"{wrong}\nwhere this case expects: {list(case.refused) or 'nothing'}"
                             f"{seen}")
        if case.refused:
            return (f"the floppy booted and reports, as it must, a chain other than MEMDISK's "
                    f"floppy A: in {', '.join(case.refused)}")
        return ("the test floppy booted as MEMDISK's floppy A: of 80 x 2 x 18 and read "
                "back every sector: " + report["checksum"])
    if MARKER in log:
        raise CaseFailed(f"the floppy booted, which this case must not do{seen}")
    if not running:
        raise CaseFailed(f"QEMU ended (status {status}) before the expected screen{seen}")
    if not screen_shows(screen, case.screen):
        expected = "\n".join(case.screen)
        raise CaseFailed(f"not on the screen within {bound} s, line after line:\n{expected}{seen}")
    return "stopped as expected, the floppy never booted:\n" + screen


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--avldr", required=True)
    parser.add_argument("--avlgo", required=True)
    parser.add_argument("--wrong-loaders", required=True,
                        help="directory of the second stages made from wrong-loaders/")
    parser.add_argument("--mbr", required=True, help="the assembled stand-in MBR")
    parser.add_argument("--floppy", required=True, help="the assembled test floppy")
    parser.add_argument("--work", required=True, help="scratch directory for this case")
    parser.add_argument("--bound", type=int, default=60, help="seconds a case may take")
    args = parser.parse_args()

    case = CASES[args.case]
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    try:
        disk = make_disk(case, args, args.work)
        with open(args.floppy, "rb") as f:
            expected_report = floppy_report_expected(f.read())
        results = boot(case, disk, args.work, args.bound)
        print(f"{args.case}: {check(case, expected_report, *results, args.bound)}")
    except CaseFailed as failure:
        print(f"{args.case}: FAILED: {failure}", file=sys.stderr)
        return 1
    except OSError:
        print(f"{args.case}: FAILED:", file=sys.stderr)
        traceback.print_exc()
        return 1
    os.remove(disk)
    return 0


if __name__ == "__main__":
    sys.exit(main())
