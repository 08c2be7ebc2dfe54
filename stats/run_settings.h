#pragma once
#include <array>
#include <optional>
#include <string>

namespace stats {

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

// What the command line and PCBOARD.DAT say the run is to do. The plan
// builds it, reading PCBOARD.DAT once; from then on it is handed down as
// const and nothing changes it.
struct RunSettings {
  std::string pcbDatPath = {};     // the /F= value
  std::string pcbDatFolder = {};   // host folder of PCBOARD.DAT: drive-letter names are looked for from here up
  std::string callerLogPath = {};  // item 30 of PCBOARD.DAT (and item 91 with the alternate layout)
  bool altLogLayout = false;
  bool menuMode = false;
  // /I as asked: count only what no earlier /I run counted. A folder that
  // holds PELTRANO.POS is counted so whatever it says (the run finds that).
  bool incremental = false;
  ExportTargets exports = {};  // written after the report by every statistics run
};

}  // namespace stats
