#!/usr/bin/env bash
# The Debian package of a Release build folder (made without tests):
#
#   tests/package/deb_test.sh BUILD_FOLDER
#
# makes it with cpack, holds it against lintian (no error, no warning) and
# rates the service with systemd-analyze security (at most 1.0, SAFE). As
# root on a machine where peltrano is not installed yet, it installs the
# package, checks the installed units with systemd-analyze verify, makes a
# statistics run on the shipped sample BBS, sets up an instance as the
# guide does (an account, a data folder that is a link to the BBS's own,
# its settings, the timer enabled) for a board of two nodes, checks the
# service's time limit, runs the instance's command as the service would
# (both nodes counted; an export outside the data folder refused, then
# written once a drop-in names its folder with ReadWritePaths=), upgrades
# the package in place, and purges it, checking that the purge removed the
# instance's links; everything it made is removed again, also when a step
# fails.
#
# Where systemd runs (PID 1), the instance is started for real with
# systemctl, sandbox and all. Where it does not (a container), the
# maintainer scripts leave systemd alone, as debhelper's do, and the run
# is made in a mount namespace of its own in which, as under the
# service's ProtectSystem=strict and ReadWritePaths=, everything is
# read-only but the folders that the unit's and its drop-ins'
# ReadWritePaths= name (the data folder's link: the folder it points at).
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
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
for script in postinst prerm postrm; do
  grep -qx "./$script" <<<"$control" || fail "the package has no $script"
done
# The service as systemd rates it, without a running systemd.
unit_dir=$(mktemp -d "${TMPDIR:-/tmp}/peltrano-unit.XXXXXX")
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$unit_dir" ./usr/lib/systemd/system/peltrano@.service
rating=$(systemd-analyze security --offline=yes --no-pager "$unit_dir/usr/lib/systemd/system/peltrano@.service" |
         sed -n 's/^.*Overall exposure level for .*: \([0-9.]*\) .*$/\1/p')
rm -rf "$unit_dir"
echo "== systemd-analyze security: peltrano@.service rated $rating"
awk -v r="$rating" 'BEGIN { exit !(r != "" && r <= 1.0) }' || fail "peltrano@.service is rated ${rating:-?}, above 1.0"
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
chmod 755 "$work"  # the instance's account reads the BBS in it
account=peltrano-dt
systemd_runs=no
[ -d /run/systemd/system ] && systemd_runs=yes
cleanup() {
  if dpkg-query -W -f='${Status}' peltrano 2>/dev/null | grep -q "ok installed"; then
    dpkg -P peltrano >/dev/null || echo "deb_test: dpkg -P peltrano failed" >&2
  fi
  rm -f "/etc/peltrano/$account.conf" "/var/lib/peltrano/$account"
  rm -rf "/etc/systemd/system/peltrano@$account.service.d"
  rmdir /etc/peltrano /var/lib/peltrano 2>/dev/null || true
  rm -f "/etc/systemd/system/timers.target.wants/peltrano@$account.timer"
  if id "$account" >/dev/null 2>&1; then userdel "$account" || echo "deb_test: userdel $account failed" >&2; fi
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -i "$deb" >/dev/null

# The units as they are installed, with the program and manual page they name.
systemd-analyze verify /usr/lib/systemd/system/peltrano@.service /usr/lib/systemd/system/peltrano@.timer ||
  fail "systemd-analyze verify found faults in the units"
man -w peltrano >/dev/null || fail "man peltrano finds no page"
/usr/bin/peltrano --version | grep -q "^There is NO WARRANTY" || fail "--version has no warranty line"

# The sample BBS that the manual page's examples use, as the package ships it.
cp -r /usr/share/doc/peltrano/examples/bbs "$work/sample"
output=$(cd "$work/sample" && /usr/bin/peltrano '/F=C:\PCB\PCBOARD.DAT' </dev/null)
[ "$output" = "Done!  See PELTRANO.RPT for statistics." ] || fail "the installed program printed: $output"
grep -q "From 12-20-2026 to" "$work/sample/PELTRANO.RPT" || fail "the report does not start on the sample log's first day"

# An instance as the guide sets it up: the BBS's own data folder, owned by
# the account, and the instance's data folder a link to it. The board has
# two nodes, each with its PCBOARD.DAT and caller log (the same calls, made
# on another node), counted by the one instance.
useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$account"
mkdir -p "$work/bbs/c" /etc/peltrano /var/lib/peltrano
cp -r /usr/share/doc/peltrano/examples/bbs/PCB "$work/bbs/c/PCB"
cp -r "$work/bbs/c/PCB" "$work/bbs/c/NODE2"
sed -i '30s/.*/C:\\NODE2\\CALLER\r/' "$work/bbs/c/NODE2/PCBOARD.DAT"
# Node 2's own calls: its log is not a copy of node 1's, which the program
# would know as the log already counted.
sed -i 's/  Node 1 @/  Node 2 @/' "$work/bbs/c/NODE2/CALLER"
mkdir "$work/bbs/c/peltrano"
cp /usr/share/doc/peltrano/examples/bbs/PELTRANO.LST /usr/share/doc/peltrano/examples/bbs/PELTRANO.DAT \
   "$work/bbs/c/peltrano/"
chown -R "$account:" "$work/bbs/c/peltrano"
ln -s "$work/bbs/c/peltrano" "/var/lib/peltrano/$account"
conf="/etc/peltrano/$account.conf"
sed "s|^PELTRANO_PCBOARD_DAT=.*|PELTRANO_PCBOARD_DAT=\"$work/bbs/c/PCB/PCBOARD.DAT $work/bbs/c/NODE2/PCBOARD.DAT\"|" \
    /usr/share/peltrano/instance.conf >"$conf"
systemctl enable "peltrano@$account.timer" 2>/dev/null
wants="/etc/systemd/system/timers.target.wants/peltrano@$account.timer"
[ -L "$wants" ] || fail "systemctl enable made no $wants"
unit=/usr/lib/systemd/system/peltrano@.service
dropins="/etc/systemd/system/peltrano@$account.service.d"

# A run that hangs cannot hold the folder for ever.
grep -qx 'TimeoutStartSec=1h' "$unit" || fail "peltrano@.service has no TimeoutStartSec=1h"
if [ "$systemd_runs" = yes ]; then
  [ "$(systemctl show -P TimeoutStartUSec "peltrano@$account.service")" = 1h ] ||
    fail "systemd sees no one-hour TimeoutStartSec in peltrano@$account.service"
fi

# Runs the instance once, as the service does: status 0 when it succeeded,
# what it printed in $work/instance.log. Without systemd, a command given
# is run in the service's place, as the account in the same namespace.
run_instance() {
  if [ "$systemd_runs" = yes ]; then
    systemctl daemon-reload
    systemctl start "peltrano@$account.service" >"$work/instance.log" 2>&1
    return
  fi
  # The unit's ExecStart as the service runs it: as the account, in the
  # data folder through its link, with the settings file's values, and
  # with the file system read-only but for the folders that the unit's
  # ReadWritePaths= and its drop-ins' name (a link: the folder it points
  # at).
  local writable exec_start
  writable=$(cat "$unit" "$dropins"/*.conf 2>/dev/null | sed -n "s/^ReadWritePaths=//p" | sed "s/%i/$account/g")
  exec_start=${1:-$(sed -n 's/^ExecStart=//p' "$unit")}
  # shellcheck disable=SC2086 # the folders, one word each
  unshare --mount --propagation private sh -e "$work/as-the-service.sh" "$account" "$work" "$exec_start" \
    $writable </dev/null >"$work/instance.log" 2>&1
}
cat >"$work/as-the-service.sh" <<'SCRIPT'
account=$1 work=$2 exec_start=$3
shift 3
for folder in "$@"; do
  real=$(readlink -f "$folder")
  mount --bind "$real" "$real"
done
mount -o remount,bind,ro "$(findmnt -n -o TARGET -T "$work")"
[ "$(findmnt -n -o TARGET -T "$work")" = / ] || mount -o remount,bind,ro /
cd "/var/lib/peltrano/$account"
# The settings file as systemd reads it (EnvironmentFile=): NAME=VALUE
# lines, blanks and all, a value in quotes without them.
while IFS= read -r line; do
  case $line in "" | "#"* | ";"*) continue ;; esac
  value=${line#*=}
  case $value in
    \"*\") value=${value#\"} value=${value%\"} ;;
    \'*\') value=${value#\'} value=${value%\'} ;;
  esac
  export "${line%%=*}=$value"
done <"/etc/peltrano/$account.conf"
# $PELTRANO_OPTIONS in the line is split into words, as systemd does.
eval "exec runuser -u \"\$account\" -- $exec_start"
SCRIPT

# The sum of the counts of a pair file.
total() { awk -F'"' '{ sum += $4 } END { print sum + 0 }' "$1"; }

run_instance || fail "the instance's run failed: $(cat "$work/instance.log")"
data="$work/bbs/c/peltrano"
report="$data/PELTRANO.RPT"
[ -f "$report" ] || fail "the instance wrote no PELTRANO.RPT in the folder its data folder links to"
[ "$(stat -c %U "$report")" = "$account" ] || fail "PELTRANO.RPT is not the account's"
[ -f "$data/PELTRANO.POS" ] || fail "the instance's run was not made with /I"
for node in PCB NODE2; do
  grep -qF "$work/bbs/c/$node/CALLER" "$data/PELTRANO.POS" || fail "the instance did not count node $node's caller log"
  [ "$(ls "$work/bbs/c/$node")" = "$(printf 'CALLER\nPCBOARD.DAT')" ] || fail "the run wrote beside $node's files"
done
[ "$(total "$data/PELTRANO.CNF")" -eq $((2 * $(total "$work/sample/PELTRANO.CNF"))) ] ||
  fail "the two nodes' counts are not twice one node's: $(cat "$data/PELTRANO.CNF")"

# An export outside the data folder: read-only to the service, until a
# drop-in names its folder with ReadWritePaths=.
mkdir "$work/www"
chown "$account:" "$work/www"
sed -i "s|^PELTRANO_OPTIONS=.*|PELTRANO_OPTIONS=/I --html=$work/www/stats.html|" "$conf"
run_instance && fail "the instance wrote outside its data folder: $(cat "$work/instance.log")"
[ -e "$work/www/stats.html" ] && fail "the instance wrote $work/www/stats.html without a drop-in"
if [ "$systemd_runs" = no ]; then
  grep -qx "peltrano: $work/www/stats.html: Read-only file system" "$work/instance.log" ||
    fail "the failed export is not named with the system's reason: $(cat "$work/instance.log")"
  # The account may write the folder; the service's mount is what refuses.
  run_instance "touch $work/www/probe" && fail "the namespace lets the account write $work/www"
  grep -q "Read-only file system" "$work/instance.log" ||
    fail "the namespace refuses $work/www for another reason: $(cat "$work/instance.log")"
fi
mkdir -p "$dropins"
printf '[Service]\nReadWritePaths=%s\n' "$work/www" >"$dropins/export.conf"
run_instance || fail "the instance's run with the drop-in failed: $(cat "$work/instance.log")"
[ -f "$work/www/stats.html" ] || fail "the drop-in did not let the instance write $work/www/stats.html"
[ "$(stat -c %U "$work/www/stats.html")" = "$account" ] || fail "stats.html is not the account's"
rm -r "$dropins"

# An upgrade in place keeps the instance enabled, and systemd has read the
# units anew.
touch /usr/lib/systemd/system/peltrano@.service
dpkg -i "$deb" >/dev/null
[ -L "$wants" ] || fail "an upgrade removed $wants"
if [ "$systemd_runs" = yes ]; then
  [ "$(systemctl show -P NeedDaemonReload "peltrano@$account.service")" = no ] ||
    fail "systemd was not told of the upgraded units"
fi

# A purge removes the instance's link and the program; the account, its
# settings and its data stay the sysop's.
dpkg -P peltrano >/dev/null
dpkg-query -W peltrano >/dev/null 2>&1 && fail "peltrano is still installed after dpkg -P"
[ -e "$wants" ] || [ -L "$wants" ] && fail "dpkg -P left $wants"
[ -e /usr/bin/peltrano ] && fail "dpkg -P left /usr/bin/peltrano"
[ -f "/etc/peltrano/$account.conf" ] && [ -f "$report" ] || fail "dpkg -P removed the sysop's settings or data"

trap - EXIT
cleanup
echo "deb_test: lintian clean; rated $rating; installed, verified, run, an instance of two nodes enabled and run, an export refused and let through by a drop-in (systemd running: $systemd_runs), upgraded and purged"
