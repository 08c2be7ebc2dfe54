#include "store/global_conf.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/state.h"
#include "store/pair_file.h"

namespace store {

void LoadGlobalConf() {
  core::ProgramState& s = core::State();
  s.GlobalConfCount = 0;
  core::InputFile file;
  core::BeginTolerant();
  file.Open(kConfFile, core::loc::kConfRead);
  if (core::EndTolerantFailed()) return;
  // Lines beyond the table's capacity stay unread; the next save writes
  // the table as it is.
  while (!file.AtEnd() && s.GlobalConfCount < s.MaxGlobalConfs) {
    Pair pair;
    ReadPair(file, pair, core::loc::kConfRead);
    ++s.GlobalConfCount;
    s.GlobalConf[s.GlobalConfCount] = {pair.first, pair.second};
  }
  file.Close();
}

void SaveGlobalConf() {
  const core::ProgramState& s = core::State();
  core::OutputFile file;
  file.Create(kConfFile, core::loc::kConfWrite);
  for (int entry = 1; entry <= s.GlobalConfCount; ++entry)
    WritePair(file, s.GlobalConf[entry].label, s.GlobalConf[entry].count);
  file.Close();
}

}  // namespace store
