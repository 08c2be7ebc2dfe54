#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace store {

// Changes to several files of the data folder that take effect together or
// not at all, even when the process is killed or the power fails on the way:
//
// 1. Every new file is written beside the old one, as "<name>.NEW", and
//    synced to the disk with its folder.
// 2. The commit record PELTRANO.JNL, listing the files to replace and to
//    delete and closed by an END line, is written and synced the same way.
//    From here on the change counts.
// 3. Each .NEW file is renamed over its file, the deletions are done, the
//    folder is synced and PELTRANO.JNL is removed.
//
// At start, RecoverJournal finishes step 3 for a complete commit record, or
// throws away the .NEW files that have none. Names are host names in the
// current directory (the data folder), as resolved by the caller.
struct JournalChange {
  std::string target;
  std::optional<std::string> content;  // nothing: delete the file
};

struct JournalFailure {
  int errorNumber = platform::err::kNone;
  std::string file;  // the file the failing step worked on
  explicit operator bool() const { return errorNumber != platform::err::kNone; }
};

constexpr const char* kJournalFileName = "PELTRANO.JNL";
constexpr const char* kNewFileSuffix = ".NEW";

JournalFailure CommitChanges(platform::FileSystem& files, const std::vector<JournalChange>& changes);

// The same for files already written as "<name>.NEW" (a run that wrote
// them as it went): each is synced, then steps 2 and 3.
JournalFailure CommitNewFiles(platform::FileSystem& files, const std::vector<std::string>& targets);

enum class Recovery { kNothingToDo, kFinished, kDiscarded };
JournalFailure RecoverJournal(platform::FileSystem& files, Recovery& recovery);

}  // namespace store
