#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/files.h"
#include "core/run_outcome.h"
#include "core/status.h"
#include "platform/host.h"
#include "stats/run_progress.h"
#include "stats/run_settings.h"
#include "stats/scan_progress.h"
#include "store/data_folder.h"
#include "store/run_notes.h"

namespace stats {

// The caller log as start-up opened it, before the data folder's lock:
// opened (`file`), or unavailable (`unavailable`, the failure of the open,
// which the run reports where it always did: PCBoard may hold the log
// locked). A log refused outright ends the run instead (OpenCallerLogFirst).
// It is opened once: every reading of the run (its recognition, the
// window, the counting, the history, PELTRANO.POS's checks) reads this
// one file, so a log removed, replaced or rotated meanwhile is read as
// the file it was at the open, to its end.
struct OpenedCallerLog {
  std::shared_ptr<platform::OpenFile> file;       // none when it could not be opened
  std::optional<core::Failure> unavailable = {};  // why not, when it could not
  // The log's DOS name resolved once: its host path, which names it in
  // the run's files and messages, or why it could not be resolved (0 when
  // it was).
  std::string hostPath;
  int resolveError = 0;
};

// The statistics run: the caller-log scan, the user and conference
// reports, all of it one change of the data folder held (its change may
// already hold what start-up changed: a new PELTRANO.DAT, a reset),
// committed once at the end; then the exports. Returns how the
// program ends: "Done!  See PELTRANO.RPT for statistics.", or the caller
// log's "Unavailable" line.
//
// With /I it counts only the part of the caller log that no earlier /I run
// in this data folder counted (PELTRANO.POS), and writes PELTRANO.POS with
// the rest; a log that is not the one counted before is counted from its
// start, with one line that says so, and one that was counted under a path
// that is gone is known by its counted part and counted on. Nothing else
// differs. A folder that holds PELTRANO.POS is counted with /I whatever
// the command line says (a note says so).
//
// It counts into the held folder's tables, and what is worth the sysop's
// attention goes to `notes`. `callerLog` is the log as OpenCallerLogFirst
// opened it, or failed to.
// The run tells its progress to `progress`, and the scan's to what `scan`
// makes for it (the run screen both). The exports are headed by
// `exportTitle` (UTF-8) and say what the run added to each count. A
// failure that ends the program instead is the status; from the scan on,
// it names the caller-log line for PELTRANO.ERR (the line it came on, or
// after the scan the last line read), and so does a fault of the program
// (core::ProgramFault) thrown from there.
core::Result<core::RunOutcome> RunStatistics(platform::Host& host, const RunSettings& settings,
                                             store::DataFolder& folder, store::RunNotes& notes,
                                             OpenedCallerLog& callerLog, RunProgress& progress, ScanProgressMaker& scan,
                                             const std::string& exportTitle);

// Opens the caller log, once for the whole run, before the data folder's
// lock is taken, so that a log that keeps its open waiting holds up only
// this run. A failure to open it is left for RunStatistics to report; a
// device, a FIFO or a socket in its place (/dev/zero never ends, a FIFO's
// read may never return), told by the descriptor opened, is refused here,
// error 75 at 315, in every run: that refusal, or a signal that cuts the
// open short, is the status, and `callerLog` holds nothing.
core::Status OpenCallerLogFirst(platform::Host& host, const RunSettings& settings, OpenedCallerLog& callerLog);

}  // namespace stats
