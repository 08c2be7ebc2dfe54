#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal
# build, then the whole suite again under AddressSanitizer and UBSan, then
# the Debian package, then each fuzz target briefly on its seed corpus.
# That is what CI runs. --quick is a contributor's loop: the normal build,
# and of its tests only the unit and process ones (the labels of
# tests/CMakeLists.txt), without the terminal, docs and package tests, the
# sanitizer build, the package and the fuzzers.
#   PELTRANO_FUZZ_SECONDS=0 scripts/test.sh   # leave the fuzzers out
#   scripts/test.sh --quick
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
"$top/scripts/install-deps.sh"
jobs=$(nproc)

# A build folder made by hand keeps the generator it was made with.
generator() { [ -f "$1/CMakeCache.txt" ] || echo "-G Ninja"; }
# Tests on, also in a build folder that the demo made without them.
# Every build here treats a warning as an error.
cmake -S "$top" -B "$top/build" $(generator "$top/build") -DPELTRANO_TESTS=ON -DPELTRANO_WERROR=ON >/dev/null
cmake --build "$top/build"
if $quick; then
  (cd "$top/build" && ctest --output-on-failure -j "$jobs" -L '^(unit|process)$')
  exit 0
fi
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

# Any sanitizer report fails the test that caused it.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake -S "$top" -B "$top/build-asan" $(generator "$top/build-asan") -DPELTRANO_SANITIZE=ON \
      -DPELTRANO_TESTS=ON -DPELTRANO_WERROR=ON >/dev/null
cmake --build "$top/build-asan"
(cd "$top/build-asan" && ctest --output-on-failure -j "$jobs")

# The Debian package, from a Release build of the program alone: lintian,
# and as root dpkg -i, the units verified, a run, dpkg -r.
cmake -S "$top" -B "$top/build-deb" $(generator "$top/build-deb") -DCMAKE_BUILD_TYPE=Release \
      -DPELTRANO_TESTS=OFF -DPELTRANO_WERROR=ON >/dev/null
cmake --build "$top/build-deb"
"$top/tests/package/deb_test.sh" "$top/build-deb"

seconds=${PELTRANO_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then
  "$top/scripts/fuzz.sh" "$seconds"
fi
