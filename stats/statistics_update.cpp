#include "stats/statistics_update.h"

#include "store/user_list.h"
#include "store/user_stats.h"

namespace stats {

void EndCall() {
  if (core::State().UserFileOpen) store::SaveUserStats();
}

void BeginCall(const std::string& name) {
  int position = store::FindUserName(name);
  if (position == 0) return;
  store::LoadUserStats(store::StatsFileName(position));
}

void CountIn(std::vector<core::ConfEntry>& table, int& count, int capacity, const std::string& label) {
  for (int entry = 1; entry <= count; ++entry) {
    if (table[entry].label == label) {
      table[entry].count = core::CountText(core::SaturatingAdd(core::CountValue(table[entry].count), 1));
      return;
    }
  }
  if (count >= capacity || count + 1 >= static_cast<int>(table.size())) return;
  ++count;
  table[count] = {label, core::CountText(1)};
}

void CountMessage(const std::string& label) {
  core::ProgramState& s = core::State();
  CountIn(s.UserConf, s.UserConfCount, s.MaxUserConfs, label);
  CountIn(s.GlobalConf, s.GlobalConfCount, s.MaxGlobalConfs, label);
}

}  // namespace stats
