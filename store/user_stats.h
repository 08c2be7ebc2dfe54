#pragma once
#include <string>

#include "store/conference_table.h"
#include "store/journal.h"

namespace store {

class StatsTables;

// The one monitored user whose counts are loaded: its table, the
// statistics file it came from and whether it is to be written back, with
// the tables of the change it belongs to.
struct UserStats {
  ConferenceTable counts;
  std::string fileName;
  bool toSaveBack = false;
  // The statistics tables of the run's change. Outside a run there are
  // none: a table is read from its file, and nothing is saved.
  StatsTables* tables = nullptr;
};

// Makes that statistics file the loaded `counts`, to be written back
// (`toSaveBack`). A user without statistics (no such file) starts
// empty; a file that exists but cannot be opened or read is the failure, since
// writing the table back would replace it with less. Any name that is not
// a statistics file of this directory counts as not existing, and
// SaveUserStats never writes it.
core::Status LoadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName);
// The same for reading only (the user report): `toSaveBack` stays clear,
// and the table may be changed (sorted) without changing what is written.
core::Status ReadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName);
// `counts` handed back to the change, to be written to `fileName` at its
// commit; `toSaveBack` is cleared.
JournalFailure SaveUserStats(UserStats& stats);

}  // namespace store
