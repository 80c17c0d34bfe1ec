#!/usr/bin/env bash
# Prints the include cycles among the files of one folder (default keys/),
# a file and its header counting as one; exits 1 when there is one.
cd "$(dirname "$0")/.." || exit 1
python3 - "${1:-keys}" <<'PY'
import os, re, sys
folder = sys.argv[1]
inc = re.compile(r'^\s*#\s*include\s+"' + re.escape(folder) + r'/([^"]+)"', re.M)
stem = lambda f: os.path.splitext(f)[0]
edges = {}
for f in os.listdir(folder):
    if f.endswith(('.cpp', '.h')):
        for i in inc.findall(open(os.path.join(folder, f)).read()):
            if stem(i) != stem(f):
                edges.setdefault(stem(f), set()).add(stem(i))
def reach(a, b, seen):
    for n in edges.get(a, ()):
        if n == b or (n not in seen and (seen.add(n) or reach(n, b, seen))):
            return True
    return False
cycles = sorted({tuple(sorted((a, b))) for a in edges for b in edges[a] if reach(b, a, set())})
for a, b in cycles:
    print(f"{folder}/: {a} <-> {b}")
print(f"{folder}/: {len(edges)} files with includes, {len(cycles)} cycle(s)")
sys.exit(1 if cycles else 0)
PY
