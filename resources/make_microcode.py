#!/usr/bin/env python3
"""Writes a "BIN" microcode image to embed.
  make_microcode.py OUT REAL_IMAGE   checks a real Dxr2 image (size and
                                     version text) and copies it
  make_microcode.py --test OUT       makes the tests' own image: made-up
                                     bytes of the right size with the version
                                     text where a real image has it; it only
                                     ever goes into the tests' programs, never
                                     into mirabeam.exe (on a board it would
                                     stop the decoder)"""
import sys

SIZE = 141378
VERSION = b"30Sep98/16312.21CUBE"
VERSION_OFFSET = 832
TEST_MARK = b"Mirabeam test microcode image: not for a decoder board\r\n"


def test_image():
    data = bytearray()
    seed = 1
    while len(data) < SIZE:
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        data.append((seed >> 16) & 0xFF)
    data[0:len(TEST_MARK)] = TEST_MARK
    data[VERSION_OFFSET:VERSION_OFFSET + len(VERSION)] = VERSION
    return bytes(data)


if len(sys.argv) == 3 and sys.argv[1] == "--test":
    out, data = sys.argv[2], test_image()
elif len(sys.argv) == 3:
    out = sys.argv[1]
    data = open(sys.argv[2], "rb").read()
    if len(data) != SIZE:
        sys.exit("microcode image %s has %d bytes, expected %d" % (sys.argv[2], len(data), SIZE))
    if data[VERSION_OFFSET:VERSION_OFFSET + len(VERSION)] != VERSION:
        sys.exit("microcode image %s lacks version text %s at offset %d"
                 % (sys.argv[2], VERSION.decode(), VERSION_OFFSET))
else:
    sys.exit(__doc__)
open(out, "wb").write(data)
