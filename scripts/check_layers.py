#!/usr/bin/env python3
"""Fails when a source file of a layer includes a header by a relative path.

Each layer folder, bottom up as in LAYERS, is a library of its own that sees
only its own headers and those of the layers below it (cmake/Layers.cmake),
so the compiler already refuses an include of a folder above. It cannot
refuse "../menu/x.h": a relative path is looked up beside the including file
and reaches any folder without naming it. This check is that part.
  scripts/check_layers.py [source folder]
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "textui", "store", "report", "stats", "menu", "app"]
RELATIVE = re.compile(r'^\s*#\s*include\s+[<"][^>"]*\.\./')


def violations(top):
    for folder in LAYERS:
        for path in sorted((top / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if RELATIVE.match(line):
                    yield f"{path.relative_to(top)}:{number}: includes by a relative path; name the folder instead"


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(top))
    for line in found:
        print(line)
    if found:
        print("Layers bottom up: " + ", ".join(LAYERS) + "; each includes only those below it, by folder name.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
