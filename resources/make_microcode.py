#!/usr/bin/env python3
"""Writes the "BIN" microcode image to embed. Without a source image it makes a
placeholder of the right size whose version text stands where the real one
has it; with one it checks size and version text and copies it.
Usage: make_microcode.py OUT [REAL_IMAGE]"""
import sys

SIZE = 141378
VERSION = b"30Sep98/16312.21CUBE"
VERSION_OFFSET = 832

out = sys.argv[1]
if len(sys.argv) > 2 and sys.argv[2]:
    data = open(sys.argv[2], "rb").read()
    if len(data) != SIZE:
        sys.exit("microcode image %s has %d bytes, expected %d" % (sys.argv[2], len(data), SIZE))
    if data[VERSION_OFFSET:VERSION_OFFSET + len(VERSION)] != VERSION:
        sys.exit("microcode image %s lacks version text %s at offset %d"
                 % (sys.argv[2], VERSION.decode(), VERSION_OFFSET))
else:
    data = bytearray(SIZE)
    data[VERSION_OFFSET:VERSION_OFFSET + len(VERSION)] = VERSION
open(out, "wb").write(bytes(data))
