#!/bin/sh
# Assembles ghost.img, the 1.44 MB FAT12 boot image, with mtools.
#
#   make-image.sh OUT BOOTSECTOR FILE-LIST EPOCH SERIAL
#
# FILE-LIST holds one file a line: "source<TAB>name in the image<TAB>mattrib
# flags" (flags may be empty); files land in that order, so the first one
# gets the first directory entry and the first clusters. BOOTSECTOR (512
# bytes, assembled from bootsector.asm) replaces mformat's at the end.
# Every timestamp is EPOCH and the volume serial is SERIAL (hex), so the same
# inputs give the same bytes.
set -eu

out=$1
bootsector=$2
list=$3
export SOURCE_DATE_EPOCH="$4" TZ=UTC MTOOLSRC=/dev/null MTOOLS_SKIP_CHECK=1
serial=$5

img="$out.part"
rm -f "$img"
# 2880 sectors: the 80 x 2 x 18 geometry that MEMDISK is given.
dd if=/dev/zero of="$img" bs=512 count=2880 status=none
mformat -i "$img" -f 1440 -N "$serial" ::

tab=$(printf '\t')
while IFS="$tab" read -r src name flags; do
  case $name in
    */*)
      dir=${name%/*}
      mdir -i "$img" -b "::$dir" >/dev/null 2>&1 || mmd -i "$img" "::$dir"
      ;;
  esac
  mcopy -i "$img" "$src" "::$name"
  if [ -n "$flags" ]; then
    # shellcheck disable=SC2086 # flags are separate mattrib options
    mattrib -i "$img" $flags "::$name"
  fi
done < "$list"

mlabel -i "$img" ::MSDOS710
dd if="$bootsector" of="$img" bs=512 count=1 conv=notrunc status=none
mv "$img" "$out"
