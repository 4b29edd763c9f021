#!/usr/bin/env bash
# Unmounts every file system mounted below a folder, innermost first, and
# leaves the files that were on each in the folder it was mounted on:
#   release-mounts.sh DIR
# The run and test commands mount tmpfs disks of a set size on the folders of
# simulated machines (mounting needs root); left mounted, they keep
# `rm -rf build` from working, and the machine's files are worth keeping to
# look at after a run. Also clears what an interrupted run left.
set -euo pipefail
dir=$(realpath -m "$1")
[ -d "$dir" ] || exit 0
# findmnt -r writes a space in a path as \x20; printf %b turns it back.
findmnt -rn -o TARGET | while read -r point; do printf '%b\n' "$point"; done |
  awk -v dir="$dir/" 'index($0, dir) == 1' | sort -r | while IFS= read -r point; do
  kept=$(mktemp -d "$dir/.release-XXXXXX")
  cp -a "$point/." "$kept/"
  # A program still holding a file open keeps the disk busy: it goes once
  # that program ends, and the folder is free at once.
  umount "$point" 2>/dev/null || umount -l "$point"
  cp -a "$kept/." "$point/"
  rm -rf "$kept"
done
