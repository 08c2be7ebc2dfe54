#!/usr/bin/env bash
# Builds Peltrano and runs a statistics run on the sample BBS in
# examples/bbs, in a scratch copy so that the repository stays as it is.
# The copy is removed at the end, unless the run failed: then it stays
# for a look, and the script says where.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Only what building the program needs: the demo builds no tests.
"$top/scripts/install-deps.sh" --build
# A build folder made before keeps its generator and settings.
configure=()
[ -f "$top/build/CMakeCache.txt" ] || configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF)
cmake -S "$top" -B "$top/build" "${configure[@]}" >/dev/null
cmake --build "$top/build" --target peltrano >/dev/null

demo=$(mktemp -d "${TMPDIR:-/tmp}/peltrano-demo.XXXXXX")
keep_copy=no
remove_copy() { [ "$keep_copy" = yes ] || rm -rf "$demo"; }
trap remove_copy EXIT
cp -r "$top/examples/bbs/." "$demo/"
cd "$demo"
echo "Sample BBS copied to $demo (removed at the end); running: peltrano '/F=C:\\PCB\\PCBOARD.DAT'"
status=0
"$top/build/peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null | cat || status=$?
if [ "$status" -ne 0 ]; then
  keep_copy=yes
  echo "The run ended with exit status $status; the sample BBS copy stays in $demo for a look."
  exit "$status"
fi
echo
echo "----- PELTRANO.RPT -----"
tr -d '\r' < PELTRANO.RPT | tr '\f' '\n'
