#!/usr/bin/env python3
"""What Mirabeam does, as five texts tell it: the README's introduction, the
manual's "What Mirabeam does", the setup's welcome page, readme.txt's
opening and the About tab's description. Each must name every feature of
FEATURES in the words given there, so that none of them falls behind.

check_features.py SOURCE_ROOT"""
import html
import os
import re
import sys

# feature -> the words each of the five texts must hold (any case; line ends
# and runs of spaces count as one space)
FEATURES = [
    ("serial infrared receivers", ["serial IR receivers"]),
    ("the IRMan receiver", ["IRMan"]),
    ("joysticks", ["joysticks"]),
    ("remotes through their own software", ["X10", "Animax", "Fast Media"]),
    ("the network remote", ["lircd", "WinLIRC"]),
    ("the keyboard", ["keyboard"]),
    ("a phone as the remote", ["phone", "code on the TV"]),
    ("the players, started and stopped", ["nine players", "starts and stops"]),
    ("the on-screen display", ["on-screen display"]),
    ("the status display", ["character LCD"]),
    ("serving keys", ["LIRC clients"]),
    ("decoder boards' TV output", ["decoder boards", "TV output"]),
]


def flat(text):
    return " ".join(text.split()).lower()


def problems(texts):
    """texts: (name, text) pairs; returns one line per missing phrase."""
    found = []
    for name, text in texts:
        if not text or not text.strip():
            found.append("%s: not found" % name)
            continue
        have = flat(text)
        for feature, phrases in FEATURES:
            for phrase in phrases:
                if flat(phrase) not in have:
                    found.append("%s does not name %s (%r)" % (name, feature, phrase))
    return found


def readme_introduction(text):
    """From the title to the first section."""
    return text.split("\n## ", 1)[0]


def manual_section(text, anchor):
    """The H2 section whose anchor is given, without its markup."""
    match = re.search(r'<H2><A NAME="%s">.*?(?=<HR>|<H2>)' % re.escape(anchor), text, re.S | re.I)
    if not match:
        return ""
    return html.unescape(re.sub(r"<[^>]*>", " ", match.group(0)))


def welcome_text(text):
    match = re.search(r'^!define MUI_WELCOMEPAGE_TEXT "(.*)"\s*$', text, re.M)
    return match.group(1).replace("$\\r$\\n", " ") if match else ""


def readme_opening(text):
    """readme.txt up to its list of files."""
    return re.split(r"\n\s*Files\s*\n", text, 1)[0] if re.search(r"\n\s*Files\s*\n", text) else ""


def about_description(text):
    """The longest text of the About tab's STATIC rows (adjacent C string
    literals joined)."""
    table = re.search(r"aboutRows\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not table:
        return ""
    longest = ""
    for row in re.findall(r'\{"STATIC",(.*?)\},?\s*$', table.group(1), re.S | re.M):
        words = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', row))
        if len(words) > len(longest):
            longest = words
    return longest


SOURCES = [
    ("README.md introduction", "README.md", readme_introduction),
    ("manual, What Mirabeam does", "resources/manual.htm", lambda t: manual_section(t, "about")),
    ("setup welcome page", "resources/mirabeam.nsi", welcome_text),
    ("readme.txt", "resources/readme.txt", readme_opening),
    ("About tab", "ui/about_page.cpp", about_description),
]


def read_texts(root):
    texts = []
    for name, path, extract in SOURCES:
        with open(os.path.join(root, path), encoding="latin-1") as f:
            texts.append((name, extract(f.read())))
    return texts


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    found = problems(read_texts(argv[1]))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
