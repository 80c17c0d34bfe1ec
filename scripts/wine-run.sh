#!/usr/bin/env bash
# Runs one Windows test executable under Wine (the CTest emulator). Its output
# goes through a file, so that a program it leaves behind cannot hold CTest's
# pipe open and stall the run.
out=$(mktemp "${MIRABEAM_RUN_DIR:-/tmp}/test-output.XXXXXX")
wine "$@" >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
