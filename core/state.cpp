#include "core/state.h"

#include <algorithm>

#include "textui/window_state.h"

namespace core {

namespace {
constexpr int kLargestUserCapacity = 999;
}  // namespace

ProgramState& State() {
  static ProgramState state;
  return state;
}

void ResetProgramState() {
  State() = ProgramState();
  textui::ResetWindowState();
}

int UserCapacity() { return std::min(State().MaxUsers, kLargestUserCapacity); }

void CreateTables() {
  ProgramState& s = State();
  s.UserList.assign(static_cast<std::size_t>(UserCapacity()) + 1, UserEntry{});
  s.UserConf.assign(static_cast<std::size_t>(s.MaxUserConfs) + 1, ConfEntry{});
  s.GlobalConf.assign(static_cast<std::size_t>(s.MaxGlobalConfs) + 1, ConfEntry{});
  s.MonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

}  // namespace core
