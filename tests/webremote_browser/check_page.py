"""Checks the web remote's page for what an old phone's browser needs:

    /usr/bin/python3 check_page.py resources/web_remote.htm

- at most 32 KB, one file: no script, style sheet, image or font from
  elsewhere, no address of another site;
- a viewport meta tag and touch-action: manipulation (no tap delay);
- every script is ECMAScript 5: parsed by acorn --ecma5 (Debian's
  node-acorn), which first has to refuse a sample of each later syntax;
  and none of the later built-ins or fetch/WebSocket;
- text from other programs goes in as text: no innerHTML, outerHTML,
  insertAdjacentHTML or document.write;
- the pairing view's <input name="pin"> and its "Pair" button.
Prints each finding and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

LIMIT = 32 * 1024
ACORN = "/usr/bin/acorn"

# Syntax of ECMAScript 2015 and later that acorn --ecma5 must refuse.
LATER_SYNTAX = [
    "let a = 1;",
    "const a = 1;",
    "var f = () => 1;",
    "var s = `x${1}`;",
    "class A {}",
    "var {a} = {a: 1};",
    "function f(a = 1) {}",
    "function f(...a) {}",
    "for (var x of []) {}",
    "var o = {f() {}};",
    "async function f() {}",
    "function* g() {}",
    "var a = 2 ** 3;",
]

# Built-ins and interfaces that old browsers lack (or that the page must
# not need), as they would be written in a call.
LATER_NAMES = [
    r"\bfetch\s*\(", r"\bWebSocket\b", r"\bPromise\b", r"\bSymbol\b", r"\bnew\s+(Map|Set|WeakMap)\b",
    r"\bObject\.(assign|entries|values)\b", r"\bArray\.(from|of)\b", r"\.includes\s*\(",
    r"\.startsWith\s*\(", r"\.endsWith\s*\(", r"\.classList\b", r"\.padStart\s*\(",
    r"\brequestAnimationFrame\b", r"\bsendBeacon\b",
]

AS_HTML = [r"\.innerHTML\b", r"\.outerHTML\b", r"\binsertAdjacentHTML\b", r"\bdocument\.write"]


def acorn_refuses(source):
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
        f.write(source)
        path = f.name
    try:
        run = subprocess.run([ACORN, "--ecma5", "--silent", path], capture_output=True, text=True)
        return run.returncode != 0, (run.stdout + run.stderr).strip()
    finally:
        os.unlink(path)


def findings(path):
    found = []
    raw = open(path, "rb").read()
    if len(raw) > LIMIT:
        found.append("%d bytes, more than %d" % (len(raw), LIMIT))
    try:
        page = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return found + ["not UTF-8: %s" % e]

    if not re.search(r'<meta\s+name="viewport"\s+content="[^"]*width=device-width', page):
        found.append("no viewport meta tag")
    if not re.search(r"touch-action\s*:\s*manipulation", page):
        found.append("no touch-action: manipulation")
    if not re.search(r'<input\b[^>]*\bname="pin"', page):
        found.append('no <input name="pin">')
    if not re.search(r"<button\b[^>]*>Pair</button>", page):
        found.append('no button "Pair"')

    for pattern, what in [
        (r"<script\b[^>]*\bsrc\s*=", "a script from a file"),
        (r"<link\b", "a linked file"),
        (r"<(img|iframe|object|embed|audio|video|source)\b", "an embedded object"),
        (r"@import\b", "an imported style sheet"),
        (r"url\s*\(", "a url() in the styles"),
        (r"@font-face\b", "a font"),
        (r"(https?:)?//[A-Za-z0-9.-]+\.[A-Za-z]{2,}", "an address of another site"),
    ]:
        for m in re.finditer(pattern, page, re.I):
            found.append("%s: %r" % (what, m.group(0)))

    scripts = re.findall(r"<script\b[^>]*>(.*?)</script>", page, re.S | re.I)
    if not scripts:
        found.append("no script")
    for n, script in enumerate(scripts):
        refused, why = acorn_refuses(script)
        if refused:
            found.append("script %d is not ECMAScript 5: %s" % (n, why))
        # comments and strings aside, for the name scan
        code = re.sub(r"/\*.*?\*/|//[^\n]*|'(?:\\.|[^'\\])*'|\"(?:\\.|[^\"\\])*\"", "''", script, flags=re.S)
        for pattern in LATER_NAMES:
            for m in re.finditer(pattern, code):
                found.append("script %d needs a newer browser: %r" % (n, m.group(0)))
        for pattern in AS_HTML:
            for m in re.finditer(pattern, code):
                found.append("script %d sets HTML: %r" % (n, m.group(0)))
    return found


def main():
    if not os.access(ACORN, os.X_OK):
        print("%s is missing (Debian package node-acorn; scripts/setup.sh installs it)" % ACORN)
        return 1
    broken = [s for s in LATER_SYNTAX if not acorn_refuses(s)[0]]
    for sample in broken:
        print("acorn --ecma5 takes later syntax: %s" % sample)
    if acorn_refuses("var a = [1, 2].map(function (x) { return x * 2; }); var o = {get x() { return 1; }};")[0]:
        print("acorn --ecma5 refuses ECMAScript 5")
        return 1
    if broken:
        return 1
    page = sys.argv[1]
    problems = findings(page)
    for problem in problems:
        print(problem)
    print("%s: %d bytes, %d findings" % (page, os.path.getsize(page), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
