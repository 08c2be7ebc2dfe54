#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "store/position_file.h"
#include "support/fake_host.h"
#include "support/pcboard_dat.h"
#include "support/results.h"
#include "textui/window_state.h"

namespace testsupport {

// Lines of a PCBoard caller log, as the board writes them.
inline const std::string kSeparatorLine(79, '*');
inline const std::string kLogoffLine = "      Off Normally (08:59)";
inline std::string CallerLine(const std::string& name, const std::string& rest = "(SPRINGFIELD, IL)  Node 1") {
  return "12-20-26 (08:14) " + name + " " + rest;
}
inline std::string MessageLine(const std::string& label, const std::string& rest = "#1003 (To: ALL)") {
  return "      Message Left: " + label + " " + rest;
}
// The lines joined, each ended by `lineEnd`.
inline std::string LogOf(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") {
  std::string log;
  for (const std::string& line : lines) log += line + lineEnd;
  return log;
}

// A BBS in the fake host's folder: PCBOARD.DAT naming CALLER (or, with the
// alternate layout, CALLER followed by line 91), PELTRANO.DAT and the list.
struct RunHost : FakeHost {
  explicit RunHost(const std::string& list = "", const std::string& dat = "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n",
                   bool altLogLayout = false) {
    WriteFile("PCBOARD.DAT",
              PcboardDat({{30, "CALLER"}, {90, altLogLayout ? "-1" : "0"}, {91, altLogLayout ? ".1" : ""}}));
    WriteFile("PELTRANO.DAT", dat);
    if (!list.empty()) WriteFile("PELTRANO.LST", list);
  }

  // A statistics run of the whole program over the caller log given (none
  // written when empty), as a fresh start of the program.
  int Run(const std::string& log, const std::string& logName = "CALLER") {
    if (!log.empty()) WriteFile(logName, log);
    return RunAgain();
  }
  // The same on the files as they are.
  int RunAgain() {
    invocation = std::make_unique<app::Invocation>(machine);
    outcome = app::RunProgram({"/F=PCBOARD.DAT"}, *invocation);
    return outcome.exitStatus;
  }
  // The last run's settings, notes and windows, as it left them.
  std::unique_ptr<app::Invocation> invocation = std::make_unique<app::Invocation>(machine);
  core::RunOutcome outcome;

  // How many lines of the log a run reads: those a run with /I counts, as
  // PELTRANO.POS says, in a folder that holds none yet. (It counts the log
  // again: for the end of a test.)
  core::Number LinesRead() {
    EXPECT_FALSE(Exists("PELTRANO.POS"));
    app::Invocation again(machine);
    EXPECT_EQ(app::RunProgram({"/F=PCBOARD.DAT", "/I"}, again).exitStatus, 0);
    store::PositionsReader reader;
    std::istringstream text(ReadFile("PELTRANO.POS"));
    for (std::string line; std::getline(text, line);) {
      if (line.ends_with('\r')) line.pop_back();
      EXPECT_TRUE(reader.Line(line)) << line;
    }
    store::Positions positions = Ok(reader.Finish());
    return positions.logs.empty() ? -1 : positions.logs.front().lines;
  }
};

}  // namespace testsupport
