#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own layer.

The layers, bottom up, are the folders listed in LAYERS; a file may include
headers of its own folder and of the folders below it, never above.
  scripts/check_layers.py [source folder]
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "textui", "store", "report", "stats", "menu", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/')
# "../x.h" would reach any folder without naming it.
RELATIVE = re.compile(r'^\s*#\s*include\s+[<"][^>"]*\.\./')


def violations(top):
    rank = {name: level for level, name in enumerate(LAYERS)}
    for folder in LAYERS:
        for path in sorted((top / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if RELATIVE.match(line):
                    yield f"{path.relative_to(top)}:{number}: includes by a relative path; name the folder instead"
                match = INCLUDE.match(line)
                if match and rank.get(match.group(1), -1) > rank[folder]:
                    yield f"{path.relative_to(top)}:{number}: {folder}/ includes {match.group(1)}/, a layer above it"


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(top))
    for line in found:
        print(line)
    if found:
        print("Layers bottom up: " + ", ".join(LAYERS) + "; each includes only those below it.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
