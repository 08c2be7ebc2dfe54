#!/usr/bin/env bash
# The Debian package of a Release build folder (made without tests):
#
#   tests/package/deb_test.sh BUILD_FOLDER
#
# makes it with cpack, holds it against lintian (no error, no warning),
# and, as root on a machine where peltrano is not installed yet, installs
# it, checks the installed units with systemd-analyze verify, makes a
# statistics run on the sample BBS with the installed program, and removes
# the package again, also when a step fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
fail() { echo "deb_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/peltrano_*.deb)
echo "== dpkg -c $(basename "$deb")"
dpkg -c "$deb"
echo "== lintian $(basename "$deb")"
# lintian warns about root only on standard error; findings go to standard output.
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian found errors or warnings"
version=$(dpkg-deb -f "$deb" Version)
grep -q "^project(peltrano VERSION $version " "$top/CMakeLists.txt" ||
  fail "package version $version is not the project's"

if [ "$(id -u)" -ne 0 ]; then
  echo "deb_test: not root, so the package is not installed and removed"
  exit 0
fi
if dpkg-query -W -f='${Status}' peltrano 2>/dev/null | grep -q "ok installed"; then
  echo "deb_test: peltrano is installed on this machine already; installing and removing left out"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/peltrano-deb.XXXXXX")
cleanup() {
  dpkg -r peltrano >/dev/null || echo "deb_test: dpkg -r peltrano failed" >&2
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -i "$deb" >/dev/null

# The units as they are installed, with the program and manual page they name.
systemd-analyze verify /usr/lib/systemd/system/peltrano@.service /usr/lib/systemd/system/peltrano@.timer ||
  fail "systemd-analyze verify found faults in the units"
man -w peltrano >/dev/null || fail "man peltrano finds no page"

cp -r "$top/examples/bbs/." "$work/"
output=$(cd "$work" && /usr/bin/peltrano '/F=C:\PCB\PCBOARD.DAT' </dev/null)
[ "$output" = "Done!  See PELTRANO.RPT for statistics." ] || fail "the installed program printed: $output"
grep -q "From 12-20-2026 to" "$work/PELTRANO.RPT" || fail "the report does not start on the sample log's first day"

trap - EXIT
cleanup
dpkg-query -W peltrano >/dev/null 2>&1 && fail "peltrano is still installed after dpkg -r"
echo "deb_test: lintian clean; installed, verified, run and removed"
