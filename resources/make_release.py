#!/usr/bin/env python3
"""Builds the release files from the built program: the setup program (NSIS)
and the zip, both named by the project version.

make_release.py VERSION EXE MANUAL README LICENSE NSI MAKENSIS OUTDIR ICON WIZARD
"""
import os
import subprocess
import sys
import tempfile
import zipfile


def dos_text(text):
    """CRLF line ends, so that Notepad on every Windows shows the lines."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("latin-1")


def main(argv):
    if len(argv) != 11:
        sys.exit(__doc__)
    version, exe, manual, readme, licence, nsi, makensis, outdir, icon, wizard = argv[1:]
    os.makedirs(outdir, exist_ok=True)
    setup = os.path.join(outdir, "mirabeam-%s-setup.exe" % version)
    archive = os.path.join(outdir, "mirabeam-%s.zip" % version)

    with open(readme, encoding="latin-1") as f:
        readme_text = dos_text(f.read().replace("@VERSION@", version))
    with open(licence, encoding="latin-1") as f:
        licence_text = dos_text(f.read())

    # A file of the previous run must not pass for this one's.
    for old in (setup, archive):
        if os.path.exists(old):
            os.remove(old)

    # The setup program installs the same readme.txt and license.txt as the zip holds.
    with tempfile.TemporaryDirectory() as texts:
        staged_readme = os.path.join(texts, "readme.txt")
        staged_licence = os.path.join(texts, "license.txt")
        with open(staged_readme, "wb") as f:
            f.write(readme_text)
        with open(staged_licence, "wb") as f:
            f.write(licence_text)
        subprocess.run([makensis, "-V2", "-DVERSION=" + version, "-DEXE=" + exe,
                        "-DMANUAL=" + manual, "-DREADME=" + staged_readme,
                        "-DLICENSE=" + staged_licence, "-DOUTFILE=" + setup, "-DICON=" + icon,
                        "-DWIZARD=" + wizard, nsi], check=True)

    # The zip holds exactly these four files, at its top level.
    staged = archive + ".part"
    with zipfile.ZipFile(staged, "w", zipfile.ZIP_DEFLATED) as z:
        z.write(exe, "mirabeam.exe")
        z.write(manual, "mirabeam.htm")
        z.writestr("readme.txt", readme_text)
        z.writestr("license.txt", licence_text)
    os.replace(staged, archive)
    print(setup)
    print(archive)


if __name__ == "__main__":
    main(sys.argv)
