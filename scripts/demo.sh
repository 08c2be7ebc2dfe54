#!/usr/bin/env bash
# Builds Peltrano and runs a statistics run on the sample BBS in
# examples/bbs, in a scratch copy so that the repository stays as it is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target peltrano >/dev/null

demo=$(mktemp -d /tmp/peltrano-demo.XXXXXX)
cp -r "$top/examples/bbs/." "$demo/"
cd "$demo"
echo "Sample BBS copied to $demo; running: peltrano '/F=C:\\PCB\\PCBOARD.DAT'"
"$top/build/peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null | cat
echo
echo "----- $demo/PELTRANO.RPT -----"
[ -f PELTRANO.RPT ] && tr -d '\r' < PELTRANO.RPT | tr '\f' '\n'
