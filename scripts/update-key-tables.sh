#!/usr/bin/env bash
# Writes the key table, as the program's own table gives it, into the
# documents that carry it: the Markdown table in the student's guide (and in
# any other Markdown file, the lines from "| key | what it does |" to the last
# row), and the manual page's list under PRACTICE KEYS (from its first .TP
# to the next section).
# Run it after a change to the keys; the unit tests fail until it has run.
#
#   scripts/update-key-tables.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target key_tables >/dev/null
markdown=$("$build/tests/key_tables" markdown)
roff=$("$build/tests/key_tables" roff)
export markdown roff
python3 - "$@" <<'PY'
import os, re, sys

markdown = os.environ["markdown"].rstrip("\n") + "\n"
roff = os.environ["roff"].rstrip("\n") + "\n"
changed = []

def table_in(path):
    text = open(path, encoding="utf-8").read()
    lines = text.splitlines(keepends=True)
    out, i = [], 0
    while i < len(lines):
        if lines[i].startswith("| key | what it does |"):
            while i < len(lines) and lines[i].startswith("|"):
                i += 1
            out.append(markdown)
            continue
        out.append(lines[i])
        i += 1
    new = "".join(out)
    if new != text:
        open(path, "w", encoding="utf-8").write(new)
        changed.append(path)

for folder, _, files in os.walk("."):
    if folder.startswith(("./build", "./.git", "./third_party")):
        continue
    for name in files:
        if name.endswith(".md"):
            table_in(os.path.join(folder, name))

page = "packaging/linux/corvanta-courseware.1"
text = open(page, encoding="utf-8").read()
start = text.index(".SH PRACTICE KEYS")
first = text.index(".TP\n", start)
end = text.index("\n.SH ", first) + 1
new = text[:first] + roff + text[end:]
if new != text:
    open(page, "w", encoding="utf-8").write(new)
    changed.append(page)
print("updated: " + (", ".join(changed) if changed else "nothing"))
PY
