#include "store/user_stats.h"

#include "core/files.h"
#include "core/locations.h"
#include "store/journal.h"
#include "store/user_list.h"

namespace store {

std::string HostNameOf(const std::string& dosName) { return core::ResolveForWriting(dosName).value_or(dosName); }

namespace {

// Where the statistics file is read from and written to: beside the old
// one once this run has written it there.
std::string BesideName(const std::string& fileName) { return HostNameOf(fileName) + kNewFileSuffix; }

}  // namespace

void LoadUserStats(UserStats& stats, const std::string& fileName) {
  stats.CurrentStatsFile = fileName;
  stats.UserConf.Clear();
  stats.UserFileOpen = true;
  if (!IsStatsFileName(fileName)) return;
  if (stats.Saved.Restore(fileName, stats.UserConf)) return;
  bool beside = stats.writeBeside && stats.writtenBeside.contains(HostNameOf(fileName));
  stats.UserConf.Load(beside ? BesideName(fileName) : fileName, core::loc::kStatsRead, core::loc::kStatsOpen);
}

core::FileResult SaveUserStats(UserStats& stats) {
  if (IsStatsFileName(stats.CurrentStatsFile)) {
    std::string target = stats.writeBeside ? BesideName(stats.CurrentStatsFile) : stats.CurrentStatsFile;
    core::FileResult result = stats.UserConf.Save(target, core::loc::kStatsWrite);
    if (result.failed()) {
      stats.Saved.Forget(stats.CurrentStatsFile);
      return result;
    }
    if (stats.writeBeside) stats.writtenBeside.insert(HostNameOf(stats.CurrentStatsFile));
    // What the next load of the file reads, beside the old one or not.
    stats.Saved.Keep(stats.CurrentStatsFile, stats.UserConf);
  }
  stats.UserFileOpen = false;
  return core::kFileOk;
}

}  // namespace store
