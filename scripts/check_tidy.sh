#!/usr/bin/env bash
# clang-tidy with .clang-tidy over the program's own sources (not the tests'),
# from the compile commands of a build folder; fails on any finding. The
# compiler's own warnings are GCC's to give (clang's -Wconversion differs).
#   scripts/check_tidy.sh BUILD_DIR [TOP]
set -euo pipefail
build=$1
top=${2:-$(cd "$(dirname "$0")/.." && pwd)}
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
out=$("$runner" -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-everything "^$top/(platform|core|textui|store|report|stats|menu|app)/" 2>&1) || {
  printf '%s\n' "$out" | grep -E "warning:|error:" | sort -u >&2
  exit 1
}
