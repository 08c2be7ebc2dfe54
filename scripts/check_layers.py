#!/usr/bin/env python3
"""Fails on what the build cannot see of the layers.

Each layer folder, bottom up as in LAYERS, is a library of its own that sees
only its own headers and those of the layers below it (cmake/Layers.cmake),
so the compiler already refuses an include of a folder above. It cannot see
two things, checked here:
- an include by a relative path: "../menu/x.h" is looked up beside the
  including file and reaches any folder without naming it;
- drawing outside the layers that draw: the console is reachable from every
  layer through the host, but only textui/ (the drawing routines), menu/
  (the screens) and app/ (the end lines, after the run) write on the
  screen. core/ builds a run's outcome and store/, report/ and stats/ tell
  their progress through interfaces that menu/ implements; none of them
  names the console, the screen's cells or a drawing routine.
  scripts/check_layers.py [source folder]
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "textui", "store", "report", "stats", "menu", "app"]
DRAWING_LAYERS = {"platform", "textui", "menu", "app"}
RELATIVE = re.compile(r'^\s*#\s*include\s+[<"][^>"]*\.\./')
# What draws: the console or the screen's cells reached through the host,
# the console's type (a parameter to write through), its header, and a call
# of a drawing routine.
DRAWING = [
    (re.compile(r"\bconsole\(\)"), "reaches the console"),
    (re.compile(r"\bvideo\(\)"), "reaches the screen's cells"),
    (re.compile(r"\bplatform::Console\b|\bConsole\s*&"), "takes the console"),
    (re.compile(r'^\s*#\s*include\s+"platform/(console|video_buffer)\.h"'), "includes the console"),
    (re.compile(r"\btextui::[A-Z]\w*\s*\("), "calls a drawing routine"),
]
COMMENT = re.compile(r"//.*$")


def sources(top, folder):
    for path in sorted((top / folder).glob("*")):
        if path.suffix in (".h", ".cpp"):
            yield path, path.read_text(errors="replace").splitlines()


def violations(top):
    for folder in LAYERS:
        for path, lines in sources(top, folder):
            for number, line in enumerate(lines, 1):
                where = f"{path.relative_to(top)}:{number}"
                if RELATIVE.match(line):
                    yield f"{where}: includes by a relative path; name the folder instead"
                if folder in DRAWING_LAYERS:
                    continue
                code = COMMENT.sub("", line)
                for pattern, what in DRAWING:
                    if pattern.search(code):
                        yield (f"{where}: {what}; only textui/, menu/ and app/ draw "
                               "(tell the progress through an interface, or return the line in the outcome)")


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
