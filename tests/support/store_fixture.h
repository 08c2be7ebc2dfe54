#pragma once
#include <string>
#include <utility>
#include <vector>

#include "store/run_data.h"
#include "support/fake_host.h"

namespace testsupport {

// A fake host with the run's tables created at the given limits.
struct StoreHost : FakeHost {
  store::RunData run;

  explicit StoreHost(int maxUsers = 20, int maxUserConfs = 40, int maxGlobalConfs = 40) {
    run.Dat = {"12-01-2026", maxUsers, maxUserConfs, maxGlobalConfs};
    run.CreateTables();
  }

  // The list's positions as given, from position 1.
  void SetUsers(const std::vector<std::pair<std::string, std::string>>& users) {
    run.Users = store::UserList(run.Users.capacity());
    for (const auto& [name, number] : users) run.Users.Append({name, number});
  }
};

}  // namespace testsupport
