#!/usr/bin/env python3
"""The manual's Contents against its sections: every Contents entry links to a
section heading of the same name, every section heading is in Contents (in
the manual's order), and every link inside the manual leads to a place that
exists.

check_contents.py MANUAL.htm"""
import html.parser
import sys


class Manual(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.contents = []   # (target, text) of the Contents list
        self.sections = []   # (name, text) of each H2 after Contents
        self.names = set()
        self.links = []
        self._heading = None  # [tag, name, text] while inside H2/H3
        self._link = None     # [target, text] while inside A HREF
        self._in_contents = False
        self._after_contents = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("h2", "h3"):
            self._heading = [tag, None, ""]
        elif tag == "a":
            if "name" in attrs:
                self.names.add(attrs["name"])
                if self._heading:
                    self._heading[1] = attrs["name"]
            if attrs.get("href", "").startswith("#"):
                self._link = [attrs["href"][1:], ""]
        elif tag == "ul" and self._after_contents and not self.contents:
            self._in_contents = True

    def handle_endtag(self, tag):
        if tag in ("h2", "h3") and self._heading:
            kind, name, text = self._heading
            text = " ".join(text.split())
            if kind == "h2" and text == "Contents":
                self._after_contents = True
            elif kind == "h2" and self._after_contents:
                self.sections.append((name, text))
            self._heading = None
        elif tag == "a" and self._link:
            target, text = self._link[0], " ".join(self._link[1].split())
            self.links.append(target)
            if self._in_contents:
                self.contents.append((target, text))
            self._link = None
        elif tag == "ul" and self._in_contents:
            self._in_contents = False

    def handle_data(self, data):
        if self._heading:
            self._heading[2] += data
        if self._link:
            self._link[1] += data


def problems(text):
    manual = Manual()
    manual.feed(text)
    found = []
    if not manual.contents:
        found.append("no Contents list")
    headings = dict(manual.sections)
    for target, name in manual.contents:
        if target not in headings:
            found.append("Contents entry %r leads to #%s, which is no section heading" % (name, target))
        elif headings[target] != name:
            found.append("Contents entry %r leads to the heading %r" % (name, headings[target]))
    listed = [target for target, _ in manual.contents]
    for name, text in manual.sections:
        if name is None:
            found.append("section %r has no anchor for Contents" % text)
        elif name not in listed:
            found.append("section %r is not in Contents" % text)
    order = [name for name, _ in manual.sections if name in listed]
    if order != [target for target in listed if target in order]:
        found.append("Contents is not in the order of the sections")
    for target in manual.links:
        if target not in manual.names:
            found.append("link to #%s, which does not exist" % target)
    return found


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    with open(argv[1], encoding="latin-1") as f:
        found = problems(f.read())
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
