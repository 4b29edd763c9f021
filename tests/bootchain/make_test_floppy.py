#!/usr/bin/env python3
"""Makes the test floppy: the two sectors test_floppy.asm assembles, then
64 KiB units of three kinds in turn, so that the image written into a
compressed NTFS folder holds every kind of compression unit (16 clusters of
4 KiB): incompressible (stored as it is), compressible (stored compressed)
and zero (not stored at all). Every non-zero sector differs from every
other, so a read of the wrong one changes the checksum. The last sector
starts with LAST_SECTOR_TEXT.

    make_test_floppy.py CODE OUTPUT
"""

import random
import struct
import sys

SECTOR = 512
SECTORS = 2880  # 80 cylinders, 2 heads, 18 sectors
CODE_SECTORS = 2
UNIT = 64 * 1024
UNIT_KINDS = ("incompressible", "compressible", "zero")
LAST_SECTOR_TEXT = b"PELLUCOR-TEST-FLOPPY-LAST-SECTOR"


def unit_kind(index):
    return UNIT_KINDS[index % len(UNIT_KINDS)]


def unit_sizes(total):
    """The sizes of the units that `total` bytes fall into, in turn: all
    UNIT but the last, which holds what is left."""
    return [min(UNIT, total - index * UNIT) for index in range((total + UNIT - 1) // UNIT)]


def unit_bytes(index, size, rng):
    kind = unit_kind(index)
    if kind == "incompressible":
        return rng.randbytes(size)
    if kind == "zero":
        return bytes(size)
    first = index * UNIT // SECTOR
    return b"".join((b"sector %04d of a compressible unit; " % (first + n) * 15)[:SECTOR]
                    for n in range(size // SECTOR))


def floppy(code):
    if len(code) != CODE_SECTORS * SECTOR:
        raise ValueError("the code is %d bytes, not %d sectors" % (len(code), CODE_SECTORS))
    total = SECTORS * SECTOR
    rng = random.Random(SECTORS)  # the same bytes at every build
    image = bytearray()
    for index, size in enumerate(unit_sizes(total)):
        image += unit_bytes(index, size, rng)
    image[:len(code)] = code
    image[-SECTOR:-SECTOR + len(LAST_SECTOR_TEXT)] = LAST_SECTOR_TEXT
    return bytes(image)


def checksum(image):
    """What the floppy's code reports after reading every sector: the sum of
    its little-endian 32-bit words and the sum of the running sums, both
    modulo 2^32."""
    words = running = 0
    for (word,) in struct.iter_unpack("<I", image):
        words = (words + word) & 0xFFFFFFFF
        running = (running + words) & 0xFFFFFFFF
    return "%08X:%08X" % (words, running)


def main():
    code_path, output = sys.argv[1:3]
    with open(code_path, "rb") as f:
        image = floppy(f.read())
    with open(output, "wb") as f:
        f.write(image)


if __name__ == "__main__":
    main()
