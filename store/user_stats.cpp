#include "store/user_stats.h"

#include "core/locations.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace store {

namespace {

// The file's counts into `stats.counts`: from the run's tables (taken out of
// them to be given back, or copied), or outside a run from the file.
core::Status Fill(platform::FileSystem& files, UserStats& stats, const std::string& fileName, bool toSaveBack) {
  stats.fileName = fileName;
  stats.counts.Clear();
  stats.toSaveBack = toSaveBack;
  if (!IsStatsFileName(fileName)) return {};
  // A table only read is read without what is beyond it.
  if (!stats.tables)
    return stats.counts.Load(files, fileName, core::loc::kStatsRead, core::loc::kStatsOpen, toSaveBack).status();
  if (toSaveBack) return stats.tables->Take(fileName, stats.counts);
  return stats.tables->Read(fileName, stats.counts);
}

}  // namespace

core::Status LoadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName) {
  return Fill(files, stats, fileName, true);
}

core::Status ReadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName) {
  return Fill(files, stats, fileName, false);
}

JournalFailure SaveUserStats(UserStats& stats) {
  stats.toSaveBack = false;
  if (!IsStatsFileName(stats.fileName) || !stats.tables) return {};
  ConferenceTable emptied(stats.counts.capacity());
  std::swap(emptied, stats.counts);
  return stats.tables->Give(stats.fileName, std::move(emptied));
}

}  // namespace store
