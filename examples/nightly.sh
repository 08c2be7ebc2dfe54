#!/bin/sh
# The nightly statistics run, for cron or a BBS event:
#
#   nightly.sh DATA_FOLDER PCBOARD.DAT [CALLER_LOG]
#
# Runs peltrano in DATA_FOLDER (the folder of PELTRANO.LST and the
# statistics) on PCBOARD.DAT and, when the run has finished, moves the lines
# it counted out of CALLER_LOG (the Linux name of the caller log that
# PCBOARD.DAT names) into DATA_FOLDER/<log name>.counted. Every statistics
# run counts the whole caller log, so a log that is not emptied after each
# run would be counted again the next night. Leave CALLER_LOG out when the
# BBS empties or rotates its caller log itself right after this run.
#
# A run that fails part way has already saved some users' counts; to keep
# a failed night from counting those calls twice, the data folder is put
# back as it was before the run (PELTRANO.ERR keeps its new entry) and the
# caller log is left alone, so the next run counts it once.
#
# Prints nothing when all went well, so cron sends no mail; otherwise it
# prints the run's output and exit status and exits with that status.
set -u
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: nightly.sh DATA_FOLDER PCBOARD.DAT [CALLER_LOG]" >&2
  exit 2
fi
data=$1 pcbdat=$2 log=${3:-}
# cron's PATH is short; a copy installed under /usr/local is found too.
PATH=$PATH:/usr/local/bin:/usr/bin:/bin
export PATH
backup=before-last-run

cd "$data" || exit 1

# Peltrano's own files, in whatever letter case, except the error log.
own_files() {
  find . -maxdepth 1 -type f -iname 'PELTRANO.*' ! -iname 'PELTRANO.ERR'
}

rm -rf "$backup" && mkdir "$backup" || exit 1
for file in $(own_files); do
  cp -p "$file" "$backup/" || { echo "nightly.sh: cannot back up $data/$file"; exit 1; }
done

peltrano "/F=$pcbdat" >last-run.log 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat last-run.log
  echo "peltrano ended with exit status $status in $data (see last-run.log and PELTRANO.ERR)."
  for file in $(own_files); do rm -f "$file"; done
  if cp -pR "$backup"/. .; then
    echo "The data folder is as it was before the run; the caller log was left alone."
  else
    echo "nightly.sh: could not put back the files of $data/$backup; copy them back by hand."
  fi
  exit "$status"
fi

if [ -n "$log" ]; then
  # Emptied in place rather than moved, so that the BBS goes on writing to
  # the same file, with its owner and permissions.
  counted="$(basename "$log").counted"
  if ! cat "$log" >>"$counted" || ! : >"$log"; then
    echo "nightly.sh: the run finished, but $log could not be emptied into $data/$counted;"
    echo "empty it before the next run, or its calls are counted again."
    exit 1
  fi
fi
exit 0
