#pragma once
#include <string>

#include "core/file_result.h"
#include "store/conference_table.h"
#include "store/kept_tables.h"

namespace store {

// The one monitored user whose counts are loaded: UserConf, the statistics
// file it came from (CurrentStatsFile) and whether it is to be written
// back (UserFileOpen).
struct UserStats {
  ConferenceTable UserConf;
  std::string CurrentStatsFile;
  bool UserFileOpen = false;
  // While the statistics run is the only writer of the statistics files:
  // the tables it saved, loaded again from memory.
  KeptTables Saved;
};

// Makes that statistics file the loaded UserConf, which is to be written
// back (UserFileOpen). Opening and reading are tolerant: a user without
// statistics starts empty, and a read that fails keeps the entries read
// completely. Any name that is not a statistics file of this directory
// counts as not existing, and SaveUserStats never writes it.
void LoadUserStats(UserStats& stats, const std::string& fileName);
// Writes UserConf to CurrentStatsFile anew; UserFileOpen is cleared.
core::FileResult SaveUserStats(UserStats& stats);

}  // namespace store
