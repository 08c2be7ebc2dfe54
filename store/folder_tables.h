#pragma once
#include "store/conference_table.h"
#include "store/start_date_file.h"
#include "store/user_list.h"

namespace store {

// The data folder's tables as a run holds them in memory: PELTRANO.DAT
// (the start date and the three limits), the list of monitored users and
// the conference totals, the last two at the capacities the limits give.
struct FolderTables {
  StartDateFile startDateFile;
  UserList users;
  ConferenceTable conferenceTotals;

  // The list and the totals empty, at the capacities the limits give.
  void CreateTables() {
    users = UserList(UserList::CapacityFor(startDateFile.maxUsers));
    conferenceTotals = ConferenceTable(startDateFile.maxTotalConferences);
  }
};

}  // namespace store
