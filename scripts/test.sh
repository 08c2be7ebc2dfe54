#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
# A build folder made by hand keeps the generator it was made with.
configure=()
[ -f "$top/build/CMakeCache.txt" ] || configure=(-G Ninja)
# Tests on, also in a build folder that the demo made without them.
cmake -S "$top" -B "$top/build" "${configure[@]}" -DPELTRANO_TESTS=ON >/dev/null
cmake --build "$top/build"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
