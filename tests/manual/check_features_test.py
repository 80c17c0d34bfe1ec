#!/usr/bin/env python3
"""The feature check on small texts with one fault each, then on the five
real texts of the source tree given as the argument."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_features as cf  # noqa: E402

ALL = ("serial IR receivers, IRMan, joysticks, X10, Animax, Fast Media, lircd, WinLIRC, the keyboard, "
       "a phone paired by a code on the TV, nine players that it starts and stops, an on-screen display, "
       "a character LCD, keys for LIRC clients, the TV output of decoder boards")


def named(found, expected):
    return any(expected in line for line in found)


CASES = [
    ("every feature", lambda: cf.problems([("t", ALL)]), None),
    ("a feature left out", lambda: cf.problems([("t", ALL.replace("an on-screen display, ", ""))]),
     "t does not name the on-screen display"),
    ("one word of a feature left out", lambda: cf.problems([("t", ALL.replace("Animax, ", ""))]),
     "remotes through their own software ('Animax')"),
    ("words broken over a line end, in another case",
     lambda: cf.problems([("t", ALL.replace("code on the TV", "code on\n  the tv"))]), None),
    ("a text that was not found", lambda: cf.problems([("t", "")]), "t: not found"),
    ("the README's features after its introduction",
     lambda: cf.problems([("r", cf.readme_introduction("# M\n\nIt does little.\n\n## More\n\n" + ALL))]),
     "r does not name"),
    ("the manual's features in another section",
     lambda: cf.problems([("m", cf.manual_section(
         '<H2><A NAME="about">What</A></H2><P>Little.</P>\n<HR>\n<H2><A NAME="x">X</A></H2>' + ALL,
         "about"))]), "m does not name"),
    ("the manual's section with markup and entities",
     lambda: cf.problems([("m", cf.manual_section(
         '<H2><A NAME="about">What</A></H2><UL><LI>' + ALL.replace("TV output", "TV&nbsp;output")
         .replace("character LCD", "character <B>LCD</B>") + "</UL><HR>", "about"))]), None),
    ("the welcome text's lines",
     lambda: cf.problems([("w", cf.welcome_text(
         '!define MUI_ICON "x"\n!define MUI_WELCOMEPAGE_TEXT "' + ALL.replace(", nine", "$\\r$\\n$\\r$\\nnine")
         + '$\\r$\\n$\\r$\\nClick Next."\n'))]), None),
    ("readme.txt's features only in its file list",
     lambda: cf.problems([("x", cf.readme_opening("Mirabeam\n\nLittle.\n\nFiles\n  " + ALL + "\n"))]),
     "x does not name"),
    ("the About tab's longest row, its literals joined",
     lambda: cf.problems([("a", cf.about_description(
         'static ControlEntry aboutRows[] = {\n    {"STATIC", 0, 1, 2, 3, 4, "Version " V, WS_VISIBLE, 0},\n'
         '    {"STATIC", 0, 1, 2, 3, 4,\n     "' + ALL[:40] + '"\n     "' + ALL[40:] + '", WS_VISIBLE, 0},\n};\n'))]),
     None),
    ("the About tab's features in a row of another class",
     lambda: cf.problems([("a", cf.about_description(
         'static ControlEntry aboutRows[] = {\n    {"STATIC", 0, 1, 2, 3, 4, "Little", WS_VISIBLE, 0},\n'
         '    {"BUTTON", 0, 1, 2, 3, 4, "' + ALL + '", WS_VISIBLE, 0},\n};\n'))]), "a does not name"),
]


def main():
    failed = 0
    for name, run, expected in CASES:
        found = run()
        ok = (not found) if expected is None else named(found, expected)
        if not ok:
            failed += 1
            print("FAIL %s: %s" % (name, found))
    if len(sys.argv) > 1:
        found = cf.problems(cf.read_texts(sys.argv[1]))
        for line in found:
            print(line)
        failed += len(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
