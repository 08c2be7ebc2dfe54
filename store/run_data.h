#pragma once
#include <array>
#include <optional>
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

// Where a statistics run writes its report besides PELTRANO.RPT, as asked
// on the command line: file names, "-" for standard output.
struct ExportTargets {
  std::optional<std::string> json;
  std::optional<std::string> csv;
  std::optional<std::string> html;
  std::optional<std::string> csvHistory;

  bool AnyToStandardOutput() const { return json == "-" || csv == "-" || html == "-" || csvHistory == "-"; }

  struct Named {
    const char* option;
    const std::optional<std::string>& target;
  };
  // Each export with the option that asked for it, for messages.
  std::array<Named, 4> WithOptions() const {
    return {{{"--json", json}, {"--csv", csv}, {"--html", html}, {"--csv-history", csvHistory}}};
  }
};

// Everything one run of the program knows: created by the entry point on
// the host it built, filled at start-up and passed down by reference to
// what needs it.
struct RunData {
  explicit RunData(platform::Host& host) : host_(&host) {}
  // The machine the run works on: its screen, keys, files and clock.
  platform::Host& host() const { return *host_; }

  std::string pcbDatPath;     // the /F= value
  std::string pcbDatFolder;   // host folder of PCBOARD.DAT: drive-letter names are looked for from here up
  std::string callerLogPath;  // item 30 of PCBOARD.DAT (and item 91 with the alternate layout)
  bool altLogLayout = false;
  bool menuMode = false;
  bool incremental = false;     // /I: count only what no earlier /I run counted
  StartDateFile startDateFile;  // PELTRANO.DAT: the start date and the three limits
  UserList users;
  ConferenceTable conferenceTotals;
  RunNotes notes;  // said once at the run's end

  void NoteOnce(const std::string& note) { notes.NoteOnce(note); }
  void NoteBeyondLimit(const std::string& fileName, int beyondCount, int capacity, int datLine) {
    notes.NoteBeyondLimit(fileName, beyondCount, capacity, datLine);
  }
  ExportTargets exports;            // written after the report by every statistics run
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
