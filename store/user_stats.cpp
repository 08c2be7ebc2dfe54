#include "store/user_stats.h"

#include "core/locations.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace store {

namespace {

// The file's counts into UserConf: from the run's tables (taken out of
// them to be given back, or copied), or outside a run from the file.
void Fill(platform::FileSystem& files, UserStats& stats, const std::string& fileName, bool toSaveBack) {
  stats.currentStatsFile = fileName;
  stats.userConf.Clear();
  stats.userFileOpen = toSaveBack;
  if (!IsStatsFileName(fileName)) return;
  if (!stats.tables)
    stats.userConf.Load(files, fileName, core::loc::kStatsRead, core::loc::kStatsOpen);
  else if (toSaveBack)
    stats.tables->Take(fileName, stats.userConf);
  else
    stats.tables->Read(fileName, stats.userConf);
}

}  // namespace

void LoadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName) {
  Fill(files, stats, fileName, true);
}

void ReadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName) {
  Fill(files, stats, fileName, false);
}

JournalFailure SaveUserStats(UserStats& stats) {
  stats.userFileOpen = false;
  if (!IsStatsFileName(stats.currentStatsFile) || !stats.tables) return {};
  ConferenceTable emptied(stats.userConf.capacity());
  std::swap(emptied, stats.userConf);
  return stats.tables->Give(stats.currentStatsFile, std::move(emptied));
}

}  // namespace store
