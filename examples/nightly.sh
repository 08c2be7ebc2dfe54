#!/bin/sh
# The nightly statistics run, for cron or a BBS event:
#
#   nightly.sh DATA_FOLDER PCBOARD.DAT [CALLER_LOG]
#
# Runs peltrano in DATA_FOLDER (where PELTRANO.LST and the statistics
# live) and, only when the run finished, moves the lines it counted out of
# CALLER_LOG into DATA_FOLDER/<log name>.counted. Every statistics run
# counts the whole caller log again, so a log that is not emptied after
# each run would be counted twice the next night. Leave CALLER_LOG out when
# the BBS rotates its caller log itself right after this run.
#
# Prints nothing when all went well (so cron sends no mail); otherwise it
# prints the run's output and exit status, and exits with that status.
set -u
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: nightly.sh DATA_FOLDER PCBOARD.DAT [CALLER_LOG]" >&2
  exit 2
fi
data=$1 pcbdat=$2 log=${3:-}
# cron's PATH is short; a copy of peltrano installed under /usr/local is
# found all the same.
PATH=$PATH:/usr/local/bin:/usr/bin
export PATH

cd "$data" || exit 1
peltrano "/F=$pcbdat" >last-run.log 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat last-run.log
  echo "peltrano ended with exit status $status in $data; see last-run.log and PELTRANO.ERR"
  exit "$status"
fi

if [ -n "$log" ]; then
  # Emptied in place rather than moved, so the BBS keeps writing to the
  # same file with the same owner and permissions.
  counted="$data/$(basename "$log").counted"
  if ! cat "$log" >>"$counted" || ! : >"$log"; then
    echo "nightly.sh: the run finished, but $log could not be emptied into $counted;"
    echo "empty it before the next run, or its calls are counted again."
    exit 1
  fi
fi
exit 0
