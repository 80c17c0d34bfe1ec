#!/usr/bin/env bash
# Runs one Windows test executable under Wine (the CTest emulator).
exec wine "$@"
