#!/usr/bin/env python3
"""The release zip holds exactly the program, the manual, the read-me and the
licence, at its top level; the program is the build's own executable and
the read-me names the version of the file name.

check_zip.py ZIP EXE MANUAL LICENSE
"""
import os
import re
import sys
import zipfile


def main(zip_path, exe, manual, licence):
    failures = []
    match = re.fullmatch(r"mirabeam-(.+)\.zip", os.path.basename(zip_path))
    if not match:
        sys.exit("not a release zip name: " + zip_path)
    version = match.group(1)
    with zipfile.ZipFile(zip_path) as z:
        names = sorted(z.namelist())
        expected = ["license.txt", "mirabeam.exe", "mirabeam.htm", "readme.txt"]
        if names != expected:
            failures.append("files %s, expected %s" % (names, expected))
        else:
            for name, source in (("mirabeam.exe", exe), ("mirabeam.htm", manual)):
                with open(source, "rb") as f:
                    if z.read(name) != f.read():
                        failures.append("%s is not %s" % (name, source))
            readme = z.read("readme.txt").decode("latin-1")
            if "Mirabeam " + version not in readme:
                failures.append("readme.txt does not name version " + version)
            for name in ("readme.txt", "license.txt"):
                text = z.read(name)
                if text.count(b"\n") != text.count(b"\r\n") or not text:
                    failures.append(name + " is not CRLF text")
            with open(licence, "rb") as f:
                if z.read("license.txt").replace(b"\r\n", b"\n") != f.read():
                    failures.append("license.txt is not the LICENSE file")
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print("%s holds %s" % (os.path.basename(zip_path), ", ".join(names)))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
