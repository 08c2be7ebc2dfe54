#pragma once
#include <set>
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
  // A run with /I writes each statistics file beside the old one, as
  // "<name>.NEW", and reads it back from there, until it puts all its files
  // in place together (store/journal.h). The host names of the files so
  // written.
  bool writeBeside = false;
  std::set<std::string> writtenBeside;
  // While the statistics run is the only writer of the statistics files:
  // the tables it saved, loaded again from memory.
  KeptTables Saved;
};

// The host name of a file of the data folder, as a file written anew
// replaces it (an existing file in any letter case).
std::string HostNameOf(const std::string& dosName);

// Makes that statistics file the loaded UserConf, which is to be written
// back (UserFileOpen). A user without statistics (no such file) starts
// empty; a file that exists but cannot be opened or read is raised, since
// writing the table back would replace it with less. Any name that is not
// a statistics file of this directory counts as not existing, and
// SaveUserStats never writes it.
void LoadUserStats(UserStats& stats, const std::string& fileName);
// Writes UserConf to CurrentStatsFile anew; UserFileOpen is cleared.
core::FileResult SaveUserStats(UserStats& stats);

}  // namespace store
