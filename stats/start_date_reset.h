#pragma once
#include <functional>
#include <string>

#include "core/status.h"
#include "store/folder_change.h"
#include "store/folder_tables.h"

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

// Makes `startDate` the start date, rewrites PELTRANO.DAT and erases every
// statistics file, PELTRANO.CNF and PELTRANO.POS, all of it in `change`,
// which the caller holds from the date on. `commitNow` puts it in place
// before the reset is done when the reset stands alone (the menu's); none
// leaves it for the statistics run that follows it in the same invocation
// (/S without /M), which commits both together. A failure is the status.
using CommitNow = std::function<core::Status()>;
core::Status ResetStartDate(store::FolderTables& tables, store::FolderChange& change, const std::string& startDate,
                            ResetProgress& progress, const CommitNow& commitNow);

}  // namespace stats
