#pragma once
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/host.h"
#include "store/conference_table.h"
#include "store/pair_file.h"
#include "store/run_notes.h"
#include "store/start_date_file.h"
#include "store/user_list.h"
#include "textui/window_state.h"

namespace store {

// Everything one run of the program knows: created by the entry point on
// the host it built, filled at start-up and passed down by reference to
// what needs it.
struct RunData {
  explicit RunData(platform::Host& host) : host_(&host) {}
  // The machine the run works on: its screen, keys, files and clock.
  platform::Host& host() const { return *host_; }

  StartDateFile startDateFile;  // PELTRANO.DAT: the start date and the three limits
  UserList users;
  ConferenceTable conferenceTotals;
  RunNotes notes;  // said once at the run's end

  void NoteOnce(const std::string& note) { notes.NoteOnce(note); }
  void NoteBeyondLimit(const std::string& fileName, int beyondCount, int capacity, int datLine) {
    notes.NoteBeyondLimit(fileName, beyondCount, capacity, datLine);
  }
  textui::WindowStack windowStack;  // the windows open on the screen

  // The tables empty, at the capacities the limits give.
  void CreateTables() {
    users = UserList(UserList::CapacityFor(startDateFile.maxUsers));
    conferenceTotals = ConferenceTable(startDateFile.maxTotalConferences);
  }

 private:
  platform::Host* host_;  // a pointer, so that a test can start a run afresh by assignment
};

}  // namespace store
