#include "store/user_stats.h"

#include "core/locations.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace store {

namespace {

// The file's counts into UserConf: from the run's tables (taken out of
// them to be given back, or copied), or outside a run from the file.
core::Status Fill(platform::FileSystem& files, UserStats& stats, const std::string& fileName, bool toSaveBack) {
  stats.currentStatsFile = fileName;
  stats.userConf.Clear();
  stats.userFileOpen = toSaveBack;
  if (!IsStatsFileName(fileName)) return {};
  // A table only read is read without what is beyond it.
  if (!stats.tables)
    return stats.userConf.Load(files, fileName, core::loc::kStatsRead, core::loc::kStatsOpen, toSaveBack).status();
  if (toSaveBack) return stats.tables->Take(fileName, stats.userConf);
  return stats.tables->Read(fileName, stats.userConf);
}

}  // namespace

core::Status LoadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName) {
  return Fill(files, stats, fileName, true);
}

core::Status ReadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName) {
  return Fill(files, stats, fileName, false);
}

JournalFailure SaveUserStats(UserStats& stats) {
  stats.userFileOpen = false;
  if (!IsStatsFileName(stats.currentStatsFile) || !stats.tables) return {};
  ConferenceTable emptied(stats.userConf.capacity());
  std::swap(emptied, stats.userConf);
  return stats.tables->Give(stats.currentStatsFile, std::move(emptied));
}

}  // namespace store
