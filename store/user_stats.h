#pragma once
#include <string>

#include "store/conference_table.h"
#include "store/journal.h"

namespace store {

class StatsTables;

// One monitored user's counts as read from its statistics file: its table,
// the file it came from and whether it is to be written back.
struct UserStats {
  ConferenceTable counts;
  std::string fileName;
  bool toSaveBack = false;
};

// Makes that statistics file the loaded `counts`, to be written back
// (`toSaveBack`): from `tables`, the statistics tables of a change (taken
// out of them, to be given back), or without them from the file. A user
// without statistics (no such file) starts empty; a file that exists but
// cannot be opened or read is the failure, since writing the table back
// would replace it with less. Any name that is not a statistics file of
// this directory counts as not existing, and SaveUserStats never writes it.
core::Status LoadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName,
                           StatsTables* tables = nullptr);
// The same for reading only (the user report): `toSaveBack` stays clear,
// and the table may be changed (sorted) without changing what is written.
core::Status ReadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName,
                           StatsTables* tables = nullptr);
// `counts` handed back to `tables`, to be written to `fileName` when their
// change is committed; `toSaveBack` is cleared. Without tables nothing is
// written.
core::Status SaveUserStats(UserStats& stats, StatsTables* tables);

}  // namespace store
