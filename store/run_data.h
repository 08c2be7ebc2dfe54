#pragma once
#include <string>

#include "core/text.h"
#include "store/conference_table.h"
#include "store/start_date_file.h"
#include "store/user_list.h"
#include "store/user_stats.h"

namespace store {

// Everything one run of the program knows: created by the entry point,
// filled at start-up and passed down by reference to what needs it.
struct RunData {
  std::string PcbDatPath;     // the /F= value
  std::string PcbDatFolder;   // host folder of PCBOARD.DAT: drive-letter names are looked for from here up
  std::string CallerLogPath;  // item 30 of PCBOARD.DAT (and item 91 with the alternate layout)
  bool AltLogLayout = false;
  bool MenuMode = false;
  StartDateFile Dat;  // StartDate and the three limits
  UserList Users;
  UserStats User;  // the loaded user's UserConf
  ConferenceTable GlobalConf;
  core::Number LogLineNumber = 0;  // the caller-log line being read; 0 before the scan

  // The tables empty, at the capacities the limits give.
  void CreateTables() {
    Users = UserList(UserList::CapacityFor(Dat.MaxUsers));
    User = UserStats{ConferenceTable(Dat.MaxUserConfs), {}, false, {}};
    GlobalConf = ConferenceTable(Dat.MaxGlobalConfs);
  }
};

}  // namespace store
