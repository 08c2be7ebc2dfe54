#pragma once
#include <string>

#include "core/data_folder_lock.h"
#include "core/status.h"
#include "store/folder_change.h"
#include "store/run_data.h"

namespace stats {

// What the reset tells of its progress, in this order: PELTRANO.DAT about
// to be written, the statistics about to be deleted, and the reset done.
// The screen that asked for the reset draws it.
class ResetProgress {
 public:
  virtual ~ResetProgress() = default;
  virtual void DateFileWriting() = 0;
  virtual void StatisticsDeleting() = 0;
  virtual void ResetDone() = 0;
};

// How the reset waits for the data folder's lock: what shows the wait, and
// what may give it up (none: the wait is never given up).
struct LockWaitHandling {
  core::LockWaitDisplay display;
  core::LockWaitGiveUp giveUp;
};

// Makes `startDate` the start date, rewrites PELTRANO.DAT and erases every
// statistics file, PELTRANO.CNF and PELTRANO.POS, holding the data folder's
// lock from the date on. All of it is one change: put in place before the
// reset is done when the reset stands alone (the menu's), or left in
// `change` for the statistics run that follows it in the same invocation
// (/S without /M), which commits both together. The wait for the folder
// given up (Esc), or a failure, is the status; nothing of the reset is then
// done.
enum class ResetCommit { kNow, kWithTheRun };
core::Status ResetStartDate(store::RunData& run, store::FolderChange& change, const std::string& startDate,
                            ResetCommit commit, ResetProgress& progress, const LockWaitHandling& lockWait);

}  // namespace stats
