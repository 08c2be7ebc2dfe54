#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "support/fake_host.h"

namespace testsupport {

// A fake host with the three tables created at the given limits.
struct StoreHost : FakeHost {
  explicit StoreHost(int maxUsers = 20, int maxUserConfs = 40, int maxGlobalConfs = 40) {
    core::ProgramState& s = core::State();
    s.MaxUsers = maxUsers;
    s.MaxUserConfs = maxUserConfs;
    s.MaxGlobalConfs = maxGlobalConfs;
    core::CreateTables();
  }

  // UserList positions 1..n as given; UserCount n.
  void SetUsers(const std::vector<std::pair<std::string, std::string>>& users) {
    core::ProgramState& s = core::State();
    s.UserCount = 0;
    for (const auto& [name, number] : users) s.UserList[++s.UserCount] = {name, number};
  }
};

}  // namespace testsupport
