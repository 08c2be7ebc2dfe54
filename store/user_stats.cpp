#include "store/user_stats.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/state.h"
#include "platform/host.h"
#include "store/pair_file.h"
#include "store/user_list.h"
#include "textui/status_row.h"

namespace store {
namespace {

void ShowFileState(const char* text) {
  platform::Console& console = platform::TheHost().console();
  console.SetColors(14, 9);
  console.Locate(textui::kStatusRow, 72);
  console.WriteLine(text);
}

}  // namespace

void LoadUserStats(const std::string& fileName) {
  core::ProgramState& s = core::State();
  if (fileName.empty()) return;
  if (s.UserFileOpen) SaveUserStats();
  s.CurrentStatsFile = fileName;
  for (int entry = 1; entry <= s.UserConfCount; ++entry) s.UserConf[entry] = {};
  s.UserFileOpen = true;
  ShowFileState("OPEN  ");
  s.UserConfCount = 0;
  // Any other name is not a statistics file of this directory: it counts as
  // not existing, and SaveUserStats never writes it.
  if (!IsStatsFileName(fileName)) return;

  // The open and the reads are tolerant: a user without statistics starts
  // empty, and a read that fails keeps the entries read completely.
  core::BeginTolerant();
  core::InputFile file;
  if (file.Open(fileName, core::loc::kStatsRead)) {
    Pair pair;
    while (!file.AtEnd() && s.UserConfCount < s.MaxUserConfs &&
           ReadPair(file, pair, core::loc::kStatsRead)) {
      ++s.UserConfCount;
      s.UserConf[s.UserConfCount] = {pair.first, pair.second};
    }
    file.Close();
  }
  core::EndTolerantFailed();
}

void SaveUserStats() {
  core::ProgramState& s = core::State();
  if (IsStatsFileName(s.CurrentStatsFile)) {
    core::OutputFile file;
    file.Create(s.CurrentStatsFile, core::loc::kStatsWrite);
    for (int entry = 1; entry <= s.UserConfCount; ++entry)
      WritePair(file, s.UserConf[entry].label, s.UserConf[entry].count);
    file.Close();
  }
  s.UserFileOpen = false;
  ShowFileState("CLOSED");
}

void ReleaseUserStats() { core::State().UserFileOpen = false; }

}  // namespace store
