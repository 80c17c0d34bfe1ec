#!/usr/bin/env python3
"""The Contents check on small manuals with one fault each, then on the real
manual given as the argument."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_contents import problems  # noqa: E402

GOOD = """<H1>M</H1><H2>Contents</H2><UL>
<LI><A HREF="#a">First part</A>
<LI><A HREF="#b">Second part</A>
</UL>
<H2><A NAME="a">First part</A></H2><P>See <A HREF="#b">there</A>.</P>
<H3>A subsection</H3>
<H2><A NAME="b">Second part</A></H2>"""

CASES = [
    ("the good manual", GOOD, None),
    ("an entry named otherwise than its heading",
     GOOD.replace('"#b">Second part</A>\n', '"#b">The second part</A>\n'), "leads to the heading"),
    ("a section missing from Contents", GOOD.replace('<LI><A HREF="#b">Second part</A>\n', ""),
     "is not in Contents"),
    ("an entry that leads to a subsection's place",
     GOOD.replace("<H3>A subsection</H3>", '<H3><A NAME="c">A subsection</A></H3>')
         .replace("</UL>", '<LI><A HREF="#c">A subsection</A>\n</UL>'), "no section heading"),
    ("Contents out of order",
     GOOD.replace('<LI><A HREF="#a">First part</A>\n<LI><A HREF="#b">Second part</A>',
                  '<LI><A HREF="#b">Second part</A>\n<LI><A HREF="#a">First part</A>'), "order"),
    ("a link to nowhere", GOOD.replace('"#b">there', '"#z">there'), "does not exist"),
]


def main():
    failed = 0
    for name, text, expected in CASES:
        found = problems(text)
        ok = (not found) if expected is None else any(expected in line for line in found)
        if not ok:
            failed += 1
            print("FAIL %s: %s" % (name, found))
    if len(sys.argv) > 1:
        with open(sys.argv[1], encoding="latin-1") as f:
            found = problems(f.read())
        for line in found:
            print("manual: " + line)
        failed += len(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
