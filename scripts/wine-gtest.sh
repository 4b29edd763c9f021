#!/usr/bin/env bash
# Runs one GoogleTest program under Wine as one ctest entry, every case in
# one Wine process (a Wine process takes about 3 s to start; one per case
# cost more than the cases themselves):
#   wine-gtest.sh PROGRAM.exe RESULTS.xml [GTEST_FILTER]
# Each case's result stays in RESULTS.xml; when the program fails, the log
# ends with the cases that failed, or the one it was in when it died, so the
# ctest entry of a whole program still says which case broke.
set -uo pipefail
program=$1
results=$(realpath -m "$2")
filter=${3:-}
mkdir -p "$(dirname "$results")"
rm -f "$results"
# Z: is Wine's view of the Unix root, so the report lands where ctest's is.
args=("--gtest_output=xml:Z:$results")
if [ -n "$filter" ]; then args+=("--gtest_filter=$filter"); fi
# The output goes to a file, not a pipe: the Wine server and the prefix's
# own processes that this wine may start inherit the output, and a reader
# of a pipe would wait for them too, about 2.5 s after every program. The
# file stays beside the results, so a program that ctest ends for taking
# too long still leaves what it printed.
log="${results%.xml}.log"
wine "$program" "${args[@]}" >"$log" 2>&1
status=$?
cat "$log"
python3 "$(dirname "$0")/gtest_verdict.py" "$status" "$results" "$log"
