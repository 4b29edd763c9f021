"""The simulated machine and the Wine prefix that sees it, for whole cycles.

A machine directory is made by pellucor-sim; the Wine prefix maps its drives
(scripts/wine-machine.sh), so Pellucor.exe under Wine and the simulated
start work on the same files. Everything here runs Unix programs and reads
the machine's files; the program's windows are the driver's part.
"""

import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

# Files of the user on C:, beside what Windows XP brings: what a backup
# keeps and a restore brings back. One name is Chinese, as on a user's disk.
USER_FILES = {
    "Documents and Settings/Owner/My Documents/report.txt": b"Quarterly report, draft 1\r\n",
    "Documents and Settings/Owner/My Documents/budget.csv": b"month,amount\r\n1,100\r\n2,250\r\n",
    "Documents and Settings/Owner/Desktop/todo.txt": b"back up the system\r\n",
    "Program Files/Editor/editor.ini": b"[editor]\r\nfont=SimSun\r\n",
}
CHANGED_FILE = "Documents and Settings/Owner/My Documents/report.txt"
ADDED_FILE = "Documents and Settings/Owner/Desktop/virus.exe"
REMOVED_FILE = "Documents and Settings/Owner/Desktop/todo.txt"

HIDDEN, SYSTEM, READ_ONLY = 0x2, 0x4, 0x1

SYSTEM_DRIVE_SIZE = "256M"

# Windows XP keeps the user's registry hive on the system drive, so an image
# of C: holds the program's record of the last backup and a restore puts
# back the record of the image's day. Wine keeps it in the prefix's
# user.reg; the cycle driver keeps a copy where XP keeps the hive, written
# after every program run and taken back before the next. Windows rewrites
# its hive at will, so a snapshot of C: leaves it out.
HIVE = "Documents and Settings/Owner/NTUSER.DAT"


class Tools:
    """Where the build put what a cycle needs."""

    def __init__(self, root, build):
        self.root = root
        self.build = build
        self.sim = os.path.join(build, "sim", "pellucor-sim")
        self.payloads = os.path.join(build, "payload", "out")
        self.exe = os.path.join(build, "Pellucor.exe")
        self.driver = os.path.join(build, "windows", "tests", "cycle", "cycle_driver.exe")
        self.wine_machine = os.path.join(root, "scripts", "wine-machine.sh")

    def missing(self):
        return [p for p in (self.sim, self.exe, self.driver, self.wine_machine) if not os.path.exists(p)]


def windows_path(unix_path):
    """Wine sees the Unix root as Z:."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def wine_environment(prefix):
    env = dict(os.environ)
    env.update(LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8", WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", PELLUCOR_SIMULATED_MACHINE="1")
    return env


class Machine:
    def __init__(self, tools, directory, prefix):
        self.tools = tools
        self.dir = os.path.abspath(directory)
        self.prefix = os.path.abspath(prefix)
        self.env = wine_environment(self.prefix)

    # --- making it -------------------------------------------------------

    def create(self, system_fs="NTFS", data_fs="FAT32", cdrom=True, sizes=None):
        """C: partition 1, D: partition 2, E: a CD-ROM drive. `sizes` gives
        partitions a set size, {2: "64M"}: each gets a tmpfs of that size on
        its folder (mounting needs root), so its disk fills as a real one
        does, under Wine and in the simulated start alike."""
        self.remove()
        # C: is always a disk of its own size: Wine reports the host's disk
        # for a plain folder, and the program weighs the space used on C:
        # against the image drive's free space before a backup.
        sizes = {1: SYSTEM_DRIVE_SIZE, **(sizes or {})}

        def part(number, file_system):
            return file_system + (":size=%s" % sizes[number] if number in sizes else "")

        args = [self.tools.sim, "create", self.dir, "--part", part(1, system_fs), "--part", part(2, data_fs)]
        if cdrom:
            args.append("--cdrom")
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        self.mount_sized_partitions()
        for name, content in USER_FILES.items():
            self.write_file(name, content)

    def remove(self):
        """The machine directory goes, and with it the file systems mounted
        on its partitions."""
        if not os.path.exists(self.dir):
            return
        # A Wine server still running keeps the old drives' folders open.
        if os.path.exists(os.path.join(self.prefix, "system.reg")):
            self.stop_wine()
        for mount_point in self.mounts_inside():
            subprocess.run(["umount", mount_point], check=True)
        shutil.rmtree(self.dir)

    def sized_partitions(self):
        """(folder, size) of each partition machine.conf gives a set size."""
        result = []
        with open(os.path.join(self.dir, "machine.conf")) as f:
            for line in f:
                fields = line.split("#")[0].split()
                sizes = [w[len("size="):] for w in fields[4:] if w.startswith("size=")]
                if len(fields) >= 4 and fields[1] == "fixed" and sizes:
                    result.append((os.path.join(self.dir, fields[2]), sizes[0]))
        return result

    def mount_sized_partitions(self):
        """A tmpfs of the set size on each such partition's folder, with what
        pellucor-sim put there copied in (DOS attributes and all)."""
        for folder, size in self.sized_partitions():
            if os.geteuid() != 0:
                raise CycleFailed("a partition of a set size is a tmpfs mounted on its folder: run as root")
            made = folder + ".made"
            os.rename(folder, made)
            os.mkdir(folder)
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0755" % size, "tmpfs", folder],
                           check=True)
            subprocess.run(["cp", "-a", made + "/.", folder], check=True)
            shutil.rmtree(made)

    def mounts_inside(self):
        """Mount points below the machine directory, innermost first."""
        inside = []
        with open("/proc/self/mounts") as f:
            for line in f:
                point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), line.split()[1])
                if point.startswith(self.dir + os.sep):
                    inside.append(point)
        return sorted(inside, key=len, reverse=True)

    def map_into_wine(self, forget_recorded_image=True):
        """Maps the drives into the prefix (made on first use, about 20 s).
        Without a recorded image the program starts as on a new system.
        Programs open in Wine's virtual desktop: Wine then draws the title
        bars, so pictures show the captions, and a window closes at once
        (on a bare X server Wine waits 2 s for a window manager that never
        answers). Leaves a Wine server running for the program's starts."""
        more = ""
        if forget_recorded_image:
            more += "[-HKEY_CURRENT_USER\\Software\\Corvanta]\r\n\r\n"
        more += ("[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n\"Desktop\"=\"Default\"\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n\"Default\"=\"800x600\"\r\n")
        reg = os.path.join(self.dir, "sim", "cycle.reg")
        os.makedirs(os.path.dirname(reg), exist_ok=True)
        with open(reg, "w", newline="") as f:
            f.write(more)
        # wine-machine.sh ends its server, which writes the registry out.
        subprocess.run(["bash", self.tools.wine_machine, self.dir, self.prefix, reg], check=True, env=self.env)
        self.copy_hive_to_c()
        # The first program start finds a server ready; every program run
        # ends it to write the hive out (keep_hive_on_c). Unused, it ends
        # 10 s after its last program, whatever becomes of us.
        subprocess.run(["wineserver", "-p10"], env=self.env, check=True)

    def stop_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.env, check=False, stderr=subprocess.DEVNULL)
        self.end_processes_of_the_prefix()

    def end_wine_with_its_registry_written(self):
        # On SIGTERM the server writes the registry out, then ends; the
        # prefix's own processes (services, explorer, the device hosts) are
        # left without their server and would stay for good, one more set at
        # every program run, until the machine is out of breath.
        subprocess.run(["wineserver", "-k15"], env=self.env, check=False, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, check=False, stderr=subprocess.DEVNULL)
        self.end_processes_of_the_prefix()

    def end_processes_of_the_prefix(self):
        mine = ("WINEPREFIX=" + self.prefix).encode()
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if mine not in f.read().split(b"\0"):
                        continue
                os.kill(int(pid), signal.SIGKILL)
            except (OSError, ValueError):
                pass

    def hive(self):
        return os.path.join(self.partition(1), HIVE)

    def keep_hive_on_c(self):
        """The user's hive as Wine has it, put where XP keeps it on C:."""
        self.end_wine_with_its_registry_written()
        self.copy_hive_to_c()

    def copy_hive_to_c(self):
        os.makedirs(os.path.dirname(self.hive()), exist_ok=True)
        shutil.copyfile(os.path.join(self.prefix, "user.reg"), self.hive())

    def take_hive_from_c(self):
        """The hive on C: (a restore may have put back an older one) is the
        user's registry the program starts with."""
        user_reg = os.path.join(self.prefix, "user.reg")
        if not os.path.isfile(self.hive()):
            return
        with open(self.hive(), "rb") as a, open(user_reg, "rb") as b:
            if a.read() == b.read():
                return
        self.end_wine_with_its_registry_written()
        shutil.copyfile(self.hive(), user_reg)

    def hive_holds(self, image):
        """Whether the hive on C: records `image` as the last backup."""
        with open(self.hive(), "rb") as f:
            hive = f.read().decode("utf-8", "replace")
        escaped = image.replace("\\", "\\\\")
        return re.search(r'^"Backup"=str\(2\):"%s"$' % re.escape(escaped), hive, re.MULTILINE) is not None

    # --- its files -------------------------------------------------------

    def partition(self, number=1):
        return os.path.join(self.dir, "disk1", "part%d" % number)

    def drive(self, letter):
        with open(os.path.join(self.dir, "machine.conf")) as f:
            for line in f:
                fields = line.split()
                if fields and fields[0].upper() == letter.upper():
                    return os.path.join(self.dir, fields[2])
        raise KeyError(letter)

    def host_path(self, windows):
        """D:\\Ghost\\SysBak.gho -> the host file, matched without regard to case."""
        path = self.drive(windows[0])
        for part in windows[3:].split("\\"):
            entries = os.listdir(path) if os.path.isdir(path) else []
            match = [e for e in entries if e.lower() == part.lower()]
            path = os.path.join(path, match[0] if match else part)
        return path

    def is_read_only(self, windows):
        """Whether Wine reports the file read-only (no write bit)."""
        return bool(dos_attributes(self.host_path(windows)) & READ_ONLY)

    def write_file(self, name, content, partition=1):
        path = os.path.join(self.partition(partition), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.exists(path):
            os.chmod(path, 0o644)
        with open(path, "wb") as f:
            f.write(content)

    def boot_ini(self):
        with open(os.path.join(self.partition(1), "boot.ini"), "rb") as f:
            return f.read().decode("gbk")

    def snapshot(self, partition=1):
        """Every directory and file of a partition with its bytes' digest and
        its read-only, hidden and system bits; links are Wine's, not the
        partition's."""
        root = self.partition(partition)
        result = {}
        for top, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(top, d))]
            for name in dirs + files:
                path = os.path.join(top, name)
                if os.path.islink(path):
                    continue
                rel = os.path.relpath(path, root).replace(os.sep, "\\")
                # The boot-time side's record is written after the dump on
                # purpose, so no image holds it; the program reads it once.
                # The user's hive is Windows' to rewrite at will.
                if rel.lower() == "pellucor.ini" or (partition == 1 and rel == HIVE.replace("/", "\\")):
                    continue
                attrs = dos_attributes(path)
                if os.path.isdir(path):
                    result[rel + "\\"] = ("dir", attrs)
                else:
                    with open(path, "rb") as f:
                        result[rel] = (hashlib.sha256(f.read()).hexdigest()[:16], attrs)
        return result

    # --- the program and the next start ----------------------------------

    def run_program(self, steps, log, pictures=None, watch=False):
        """Starts Pellucor.exe under Wine and works it through `steps` with
        the cycle driver; returns the driver's lines. Raises CycleFailed
        when a step does not happen as written."""
        script = os.path.join(self.dir, "sim", "user-script.txt")
        with open(script, "w", encoding="utf-8", newline="\n") as f:
            for step in steps:
                # A line break inside a text travels as "\n".
                f.write("\t".join(field.replace("\n", "\\n") for field in step) + "\n")
        args = ["wine", self.tools.driver, windows_path(self.tools.exe), windows_path(script)]
        if pictures:
            os.makedirs(pictures, exist_ok=True)
            args += ["--pictures", windows_path(pictures)]
        if watch:
            args.append("--watch")
        self.take_hive_from_c()
        # A person at the screen may open the file dialog, which starts in
        # the program's working folder: C:\ of the simulated PC, not the
        # folder the run was started from (Wine's Z:, which the driver
        # still needs to reach the program and the script).
        process = subprocess.Popen(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   cwd=self.partition(1) if watch else None)
        lines = []
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            lines.append(line)
            log(line)
        status = process.wait()
        self.keep_hive_on_c()
        if status != 0:
            # The driver's reason leads, so that a one-line summary has it.
            reasons = [l[len("cycle driver: "):] for l in lines if l.startswith("cycle driver: ")]
            raise CycleFailed("the program did not go as the user script says: %s\n%s"
                              % (reasons[-1] if reasons else "the driver ended with status %d" % status,
                                 "\n".join(lines[-12:])))
        return lines

    def boot(self, boot_choices=(), menu=(), max_starts=None):
        """Starts the machine until Windows starts; returns the trace. Raises
        CycleFailed on anything else (a boot loop, a stop, a wait)."""
        args = [self.tools.sim, "boot", self.dir, "--payload", self.tools.payloads, "--until-windows"]
        for choice in boot_choices:
            args += ["--boot-choice", str(choice)]
        for answer in menu:
            args += ["--menu", answer]
        if max_starts:
            args += ["--max-starts", str(max_starts)]
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        trace = done.stdout.decode("utf-8", "replace")
        if done.returncode != 0 or "result: Windows started" not in trace:
            raise CycleFailed("the machine did not start Windows:\n" + trace[-3000:])
        return trace

    def image_of_partition(self, partition, image):
        subprocess.run([self.tools.sim, "image", self.dir, image, str(partition)], check=True,
                       stdout=subprocess.DEVNULL)


class CycleFailed(Exception):
    pass


def dos_attributes(path):
    attrs = 0
    try:
        attrs = int(os.getxattr(path, "user.DOSATTRIB", follow_symlinks=False).split(b"\0")[0], 16) & 0x6
    except (OSError, ValueError):
        pass
    if not os.path.isdir(path) and not os.stat(path).st_mode & 0o222:
        attrs |= READ_ONLY
    return attrs


def attribute_letters(attrs):
    if attrs is None:
        return "(not compared)"
    return "".join(letter if attrs & bit else "-" for letter, bit in (("R", 1), ("H", 2), ("S", 4)))


def describe_changes(before, after):
    lines = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            lines.append("- " + name)
        elif name not in before:
            lines.append("+ %s  %s" % (name, attribute_letters(after[name][1])))
        elif before[name] != after[name]:
            what = []
            if before[name][0] != after[name][0]:
                what.append("content")
            if before[name][1] != after[name][1]:
                what.append("attributes %s -> %s" % (attribute_letters(before[name][1]),
                                                     attribute_letters(after[name][1])))
            lines.append("~ %s  (%s)" % (name, ", ".join(what)))
    return lines


class Progress:
    """Dots on one line while a long step runs, so it is seen to work."""

    def __init__(self, what, stream=sys.stdout):
        self.what = what
        self.stream = stream
        self.stop = threading.Event()

    def __enter__(self):
        self.start = time.monotonic()
        self.stream.write("   " + self.what + " ")
        self.stream.flush()
        self.thread = threading.Thread(target=self.dots, daemon=True)
        self.thread.start()
        return self

    def dots(self):
        while not self.stop.wait(2):
            self.stream.write(".")
            self.stream.flush()

    def __exit__(self, kind, value, tb):
        self.stop.set()
        self.thread.join()
        self.stream.write(" %.0f s\n" % (time.monotonic() - self.start))
        self.stream.flush()
        return False
