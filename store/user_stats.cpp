#include "store/user_stats.h"

#include "core/locations.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace store {

namespace {

// The file's counts into `stats.counts`: from the tables (taken out of them
// to be given back, or copied), or without them from the file.
core::Status Fill(platform::FileSystem& files, UserStats& stats, const std::string& fileName, bool toSaveBack,
                  StatsTables* tables) {
  stats.fileName = fileName;
  stats.counts.Clear();
  stats.toSaveBack = toSaveBack;
  if (!IsStatsFileName(fileName)) return {};
  // A table only read is read without what is beyond it.
  if (!tables)
    return stats.counts.Load(files, fileName, core::loc::kStatsRead, core::loc::kStatsOpen, toSaveBack).status();
  if (toSaveBack) return tables->Take(fileName, stats.counts);
  return tables->Read(fileName, stats.counts);
}

}  // namespace

core::Status LoadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName,
                           StatsTables* tables) {
  return Fill(files, stats, fileName, true, tables);
}

core::Status ReadUserStats(platform::FileSystem& files, UserStats& stats, const std::string& fileName,
                           StatsTables* tables) {
  return Fill(files, stats, fileName, false, tables);
}

core::Status SaveUserStats(UserStats& stats, StatsTables* tables) {
  stats.toSaveBack = false;
  if (!IsStatsFileName(stats.fileName) || !tables) return {};
  ConferenceTable emptied(stats.counts.capacity());
  std::swap(emptied, stats.counts);
  return tables->Give(stats.fileName, std::move(emptied));
}

}  // namespace store
