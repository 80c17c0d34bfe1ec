#!/usr/bin/env python3
"""Writes index.htm into the test artifact folder: the screenshots the tests
left there, in the order of the manual's sections (each under its section's
heading, read from the manual), then any the table does not place.

artifacts-index.py ARTIFACT_DIR MANUAL.htm"""
import fnmatch
import html
import os
import re
import sys

# Manual section anchor -> screenshot names (shell patterns), in order.
SECTIONS = [
    ("install", ["setup_welcome.png", "setup_components.png", "setup_*.png"]),
    ("window", ["main-window.png", "main_window*.png"]),
    ("program", ["tab-0-program.png", "program_tab*.png"]),
    ("remote", ["tab-1-remote.png", "remote_tab*.png"]),
    ("lirc", ["lirc_remote_tab*.png"]),
    ("lircserver", ["keyserver_remote_tab*.png"]),
    ("phone", ["tab-5-phone.png", "phone_tab*.png", "web_remote_*.png"]),
    ("keys", ["assign-remote-key*.png", "lirc_assign_key*.png", "assign*.png"]),
    ("display", ["tab-2-display.png", "display_tab.png", "display_tab_serial*.png"]),
    ("osd", ["display_tab_osd*.png", "osd_over_player*.png", "osd_*.png"]),
    ("video", ["tab-3-video.png", "video_tab*.png"]),
    ("abouttab", ["tab-4-about.png", "about_tab*.png"]),
]


def headings(manual):
    with open(manual, encoding="latin-1") as f:
        text = f.read()
    return {m.group(1): re.sub(r"<[^>]+>", "", m.group(2)).strip()
            for m in re.finditer(r'<H2><A NAME="([^"]+)">(.*?)</A></H2>', text, re.S)}


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    folder, manual = argv[1], argv[2]
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".png"))
    titles = headings(manual)
    placed, parts = set(), []
    for anchor, patterns in SECTIONS:
        shots = []
        for pattern in patterns:
            for name in names:
                if name not in placed and fnmatch.fnmatch(name, pattern):
                    placed.add(name)
                    shots.append(name)
        if shots:
            parts.append((titles.get(anchor, anchor), shots))
    rest = [n for n in names if n not in placed]
    if rest:
        parts.append(("Other screenshots", rest))
    with open(os.path.join(folder, "index.htm"), "w", encoding="latin-1") as f:
        f.write("<HTML><HEAD><TITLE>Mirabeam screenshots</TITLE></HEAD><BODY>\n"
                "<H1>Screenshots in the manual's order</H1>\n")
        for title, shots in parts:
            f.write("<H2>%s</H2>\n" % html.escape(title))
            for name in shots:
                f.write('<P>%s<BR><IMG SRC="%s"></P>\n' % (html.escape(name), html.escape(name)))
        f.write("</BODY></HTML>\n")
    print("screenshots in the manual's order: %s" % os.path.join(folder, "index.htm"))


if __name__ == "__main__":
    main(sys.argv)
