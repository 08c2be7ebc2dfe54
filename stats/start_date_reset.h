#pragma once
#include "core/status.h"
#include "store/folder_change.h"
#include "store/run_data.h"

namespace stats {

// Sets a new StartDate (typed on the status line in menu mode, today's
// otherwise), rewrites PELTRANO.DAT and erases every statistics file,
// PELTRANO.CNF and PELTRANO.POS, with its progress on the status line. All
// of it is one change: put in place before "Done!" when the reset stands
// alone (the menu's), or left in `change` for the statistics run that
// follows it in the same invocation (/S without /M), which commits both
// together. The wait for the folder given up (Esc), or a failure, is the
// status; nothing of the reset is then done.
enum class ResetCommit { kNow, kWithTheRun };
core::Status ResetStartDate(store::RunData& run, store::FolderChange& change, ResetCommit commit);

}  // namespace stats
