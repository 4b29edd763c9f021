#!/usr/bin/env python3
"""Turns the lines bench/run.sh gathered into its table: medians of the
repeated timings, each figure beside its yardstick and their ratio."""

import statistics
import sys
from collections import defaultdict

SIZE_GOAL = 320 * 1024


def read(path):
    values = defaultdict(list)
    notes = {}
    stages = defaultdict(list)
    # The driver runs under Wine and writes in the program's code page.
    with open(path, encoding="cp936", errors="replace") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            kind = words[0]
            if kind == "run" and words[1] == "n/a":
                notes["run"] = " ".join(words[2:])
            elif kind == "run":
                values["run-total"].append(float(words[1]))
                values["run-staging"].append(float(words[2]))
            elif kind in ("cp", "win32write"):
                values[kind].append(float(words[1]) / 1000)
            elif kind == "start":
                values[f"shown-{words[1]}"].append(float(words[2]))
                values[f"ready-{words[1]}"].append(float(words[3]))
            elif kind == "size":
                values["size"] = [int(w) for w in words[1:]]
            elif kind == "bootchain":
                values[f"boot-{words[1]}"].append(float(words[2]))
            elif kind == "stage":
                stages[words[1]].append((float(words[2]), " ".join(words[3:])))
    return values, notes, stages


def median(values, key):
    return statistics.median(values[key]) if values.get(key) else None


def ms(value):
    return "n/a" if value is None else f"{value:,.0f} ms" if value >= 10 else f"{value:.1f} ms"


def ratio(a, b):
    return "n/a" if a is None or b is None or b == 0 else f"{a / b:.2f}"


def main():
    values, notes, stages = read(sys.argv[1])
    rows = []
    if "run-total" in values or "run" in notes or "cp" in values:
        total, staging, cp = (median(values, k) for k in ("run-total", "run-staging", "cp"))
        rows.append(("Run pressed to restart question (backup)", ms(total),
                     "cp of the payloads", ms(cp), ratio(total, cp)))
        rows.append(("  of it, timeout OK to restart question", ms(staging),
                     "cp of the payloads", ms(cp), ratio(staging, cp)))
        if "win32write" in values:
            written = median(values, "win32write")
            rows.append(("  of it, timeout OK to restart question", ms(staging),
                         "Win32 writes them", ms(written), ratio(staging, written)))
    if "ready-TForm1" in values:
        for what, key in (("ready", "ready"), ("shown", "shown")):
            ours = median(values, f"{key}-TForm1")
            theirs = median(values, f"{key}-PellucorBenchWindow")
            label = ("Start to window shown and idle" if what == "ready"
                     else "  start to window visible")
            rows.append((label, ms(ours), "minimal window", ms(theirs), ratio(ours, theirs)))
    if "size" in values:
        exe, payloads, yardstick = values["size"]
        beyond = exe - payloads
        rows.append(("Exe size beyond its payloads", f"{beyond:,} B",
                     "minimal window exe", f"{yardstick:,} B", ratio(beyond, yardstick)))
        rows.append(("  against the goal of 320 KB", f"{beyond:,} B",
                     "goal", f"{SIZE_GOAL:,} B", ratio(beyond, SIZE_GOAL)))
    direct = median(values, "boot-direct")
    for key in sorted(k for k in values if k.startswith("boot-chain-")):
        fs = key[len("boot-chain-"):].upper()
        chain = median(values, key)
        rows.append((f"Boot chain to the image's first sector ({fs})", ms(chain),
                     "image booted directly", ms(direct), ratio(chain, direct)))

    headers = ("Measurement", "Pellucor", "Yardstick", "", "Ratio")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(5)]
    line = lambda r: "  ".join(  # noqa: E731
        str(c).ljust(w) if i in (0, 2) else str(c).rjust(w)
        for i, (c, w) in enumerate(zip(r, widths)))
    print(line(headers))
    print("  ".join("-" * w for w in widths))
    for row in rows:
        print(line(row))
    if "run" in notes:
        print(f"\nRun to restart question: n/a ({notes['run']})")
    for fs, parts in stages.items():
        print(f"\nBoot chain stages ({fs.upper()}, medians of watched boots):")
        for value, name in parts:
            print(f"  {value:>7,.0f} ms  {name}")


if __name__ == "__main__":
    main()
