// The whole program when the machine lets it down: the disk fills up, the
// folder is read-only, a file vanishes or fails part way, a signal arrives.
// After each, every file holds its previous content or its complete new
// content, PELTRANO.ERR (or standard error, when even that cannot be
// written) says what happened, and the exit status is not 0.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "support/fake_host.h"
#include "support/faulty_file_system.h"
#include "support/nothing_lost.h"
#include "support/pcboard_dat.h"

namespace {

using testsupport::FakeHost;
using testsupport::FaultyFileSystem;
using Files = std::map<std::string, std::string>;

// A small BBS: PCBOARD.DAT naming CALLER, a caller log with two monitored
// callers, their list, earlier statistics and totals.
void WriteBbs(const FakeHost& host) {
  host.WriteFile("PCBOARD.DAT", testsupport::PcboardDat({{30, "CALLER"}}));
  host.WriteFile("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  host.WriteFile("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"**\",\"002\"\r\n\"PETER PAN\",\"003\"\r\n");
  host.WriteFile("PELTRANO.001", "\"FIDONET\",\" 4\"\r\n");
  host.WriteFile("PELTRANO.CNF", "\"FIDONET\",\" 4\"\r\n");
  std::string log;
  for (int call = 0; call < 20; ++call) {
    log += std::string(79, '*') + "\r\n";
    log += std::string("12-20-26 (08:14) ") + (call % 2 ? "JOHN DOE" : "PETER PAN") +
           " (SPRINGFIELD, IL)  Node 1 @ 9600 bps\r\n";
    log += "      Message Left: FIDONET #1003 (To: ALL)\r\n";
    log += "      Message Left: Main Board #1005 (To: ALL)\r\n";
    log += "      Off Normally (08:59)\r\n";
  }
  host.WriteFile("CALLER", log);
}

// Every file of the folder but the error log, the folder's own path (which
// PELTRANO.HST names the caller log by) as "<folder>", so that runs in two
// folders compare.
Files Snapshot(const FakeHost& host) {
  Files files;
  const std::string folder = std::filesystem::path(host.dir).string();
  for (const auto& entry : std::filesystem::directory_iterator(host.dir)) {
    std::string name = entry.path().filename().string();
    if (name == "PELTRANO.ERR") continue;
    std::string content = host.ReadFile(name);
    for (std::size_t at; !folder.empty() && (at = content.find(folder)) != std::string::npos;)
      content.replace(at, folder.size(), "<folder>");
    files[name] = content;
  }
  return files;
}

struct Outcome {
  int status;
  Files files;
  std::string errorLog;
  std::string standardError;
};

// A run: the command tail, and for the menu the keys the sysop types.
struct Scenario {
  std::string tail;
  std::string keys;
};

template <typename Setup>
Outcome RunWithFaults(const Scenario& scenario, Setup setup) {
  FakeHost host;
  WriteBbs(host);
  host.keys->Type(scenario.keys);
  setup(host);
  std::vector<std::string> arguments;
  std::istringstream words(scenario.tail);
  for (std::string word; words >> word;) arguments.push_back(word);
  int status = app::RunProgram(host, arguments).exitStatus;
  return {status, Snapshot(host), host.ReadFile("PELTRANO.ERR"), host.output->err};
}

Outcome RunClean(const Scenario& scenario) {
  return RunWithFaults(scenario, [](FakeHost&) {});
}

// A failed run says why: an entry in PELTRANO.ERR with the error number, or
// on standard error when PELTRANO.ERR could not be written either.
void ExpectReported(const Outcome& outcome, const std::string& errorNumber, const std::string& what) {
  EXPECT_NE(outcome.status, 0) << what;
  std::string wanted = "Peltrano Error " + errorNumber + " at Program Line";
  bool logged = outcome.errorLog.find(wanted) != std::string::npos;
  bool onStandardError = outcome.standardError.find(wanted) != std::string::npos;
  EXPECT_TRUE(logged || onStandardError) << what << "\nERR: " << outcome.errorLog
                                         << "\nstderr: " << outcome.standardError;
}

Files Before() {
  FakeHost host;
  WriteBbs(host);
  return Snapshot(host);
}

// A failure inside the program itself (an exception of a library) ends the
// run through the trap like any other, before anything is replaced.
TEST(Faults, AFailureOfTheProgramItselfIsTrappedAndLosesNothing) {
  for (const Scenario& scenario : {Scenario{"/F=PCBOARD.DAT", ""}, Scenario{"/F=PCBOARD.DAT /M", "\r"}}) {
    Outcome outcome = RunWithFaults(scenario, [](FakeHost& host) {
      FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kOpenInput, "PELTRANO.LST",
                                            FaultyFileSystem::kThrows);
    });
    EXPECT_EQ(outcome.status, 1) << scenario.tail;
    EXPECT_NE(outcome.errorLog.find("Peltrano Error 51 at Program Line 990"), std::string::npos)
        << scenario.tail << ": " << outcome.errorLog;
    outcome.files.erase("PELTRANO.LCK");  // the empty lock files of the run and the menu
    outcome.files.erase("PELTRANO.MNU");
    EXPECT_EQ(outcome.files, Before()) << scenario.tail;
  }
}

// What ends the run after the scan, in the reports, the commit or the
// exports, names the last line the scan read, whether it is a failure or a
// fault of the program itself; one before the scan names none.
TEST(Faults, WhatEndsTheRunAfterTheScanNamesTheLinesScanned) {
  struct Case {
    const char* tail;
    FaultyFileSystem::Op op;
    const char* file;
    int error;
    const char* entry;
  } cases[] = {
      {"/F=PCBOARD.DAT", FaultyFileSystem::Op::kWriteNew, "PELTRANO.RPT", 70, "Peltrano Error 70 at Program Line 410 "},
      {"/F=PCBOARD.DAT", FaultyFileSystem::Op::kWriteNew, "PELTRANO.RPT", FaultyFileSystem::kThrows,
       "Peltrano Error 51 at Program Line 990 "},
      {"/F=PCBOARD.DAT", FaultyFileSystem::Op::kWriteNew, "PELTRANO.CNF", FaultyFileSystem::kThrows,
       "Peltrano Error 51 at Program Line 990 "},
      {"/F=PCBOARD.DAT --json=OUT.JSON", FaultyFileSystem::Op::kWriteNew, "OUT.JSON", FaultyFileSystem::kThrows,
       "Peltrano Error 51 at Program Line 990 "},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.tail) + ": " + c.file;
    Outcome outcome = RunWithFaults(
        {c.tail, ""}, [&](FakeHost& host) { FaultyFileSystem::Install(host)->Fail(c.op, c.file, c.error); });
    EXPECT_EQ(outcome.status, 1) << what;
    EXPECT_NE(outcome.errorLog.find(c.entry), std::string::npos) << what << ": " << outcome.errorLog;
    // The twenty calls of five lines each.
    EXPECT_NE(outcome.errorLog.find("Choked at line 100 in CALLER\r\n"), std::string::npos)
        << what << ": " << outcome.errorLog;
  }
  Outcome before = RunWithFaults({"/F=PCBOARD.DAT", ""}, [](FakeHost& host) {
    FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kOpenInput, "PELTRANO.LST", FaultyFileSystem::kThrows);
  });
  EXPECT_NE(before.errorLog.find("Choked at line 0 in CALLER\r\n"), std::string::npos) << before.errorLog;
}

// The disk fills up after every possible number of bytes of the run's
// writes: whatever the program was writing at that moment, nothing is lost.
TEST(Faults, ADiskThatFillsUpAtAnyByteLosesNothing) {
  const Scenario scenarios[] = {
      {"/F=PCBOARD.DAT", ""},     // the statistics run: statistics files, PELTRANO.CNF, .RPT
      {"/F=PCBOARD.DAT /S", ""},  // the reset: PELTRANO.DAT, then the run
      // The menu: a name added (PELTRANO.LST, .BAK), then quit.
      {"/F=PCBOARD.DAT /M", "\rCARO\ryn\x1b\r"},
  };
  for (const Scenario& scenario : scenarios) {
    const std::string& tail = scenario.tail;
    Files before = Before();
    Outcome clean = RunClean(scenario);
    ASSERT_EQ(clean.status, 0) << clean.errorLog;
    EXPECT_NE(clean.files, before) << tail << ": the run wrote nothing";
    std::size_t written = 0;
    for (const auto& [name, content] : clean.files)
      if (!before.count(name) || before.at(name) != content) written += content.size();
    // Every byte for small runs; a few hundred evenly spread points otherwise.
    std::size_t step = written / 150 + 1;
    for (std::size_t free = 0; free <= written + step; free += step) {
      std::string what = tail + " with " + std::to_string(free) + " bytes free";
      Outcome faulty =
          RunWithFaults(scenario, [&](FakeHost& host) { FaultyFileSystem::Install(host)->freeBytes = free; });
      testsupport::ExpectNothingLost(before, clean.files, faulty.files, tail.find("/S") != std::string::npos, what);
      if (faulty.status != 0) ExpectReported(faulty, "61", what);
    }
  }
}

TEST(Faults, ADatFileThatCannotBeCreatedEndsWithItsErrorAndLeavesNoFile) {
  struct Case {
    const char* what;
    FaultyFileSystem::Op op;
    int error;
    const char* errorNumber;
  } cases[] = {
      {"disk full", FaultyFileSystem::Op::kWrite, 61, "61"},
      {"read-only folder", FaultyFileSystem::Op::kWriteNew, 70, "70"},
  };
  for (const auto& c : cases) {
    Outcome outcome = RunWithFaults({"/F=PCBOARD.DAT", ""}, [&](FakeHost& host) {
      std::filesystem::remove(host.dir + "/PELTRANO.DAT");
      FaultyFileSystem::Install(host)->Fail(c.op, "PELTRANO.DAT", c.error);
    });
    ExpectReported(outcome, c.errorNumber, c.what);
    EXPECT_NE(outcome.errorLog.find("at Program Line 110 "), std::string::npos) << c.what;
    EXPECT_EQ(outcome.files.count("PELTRANO.DAT"), 0u) << c.what;
  }
}

TEST(Faults, AReadOnlyFolderSendsTheEntryToStandardError) {
  Outcome outcome = RunWithFaults({"/F=PCBOARD.DAT", ""}, [](FakeHost& host) {
    std::filesystem::remove(host.dir + "/PELTRANO.DAT");
    FaultyFileSystem::Install(host)->MakeReadOnly();
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errorLog, "");
  EXPECT_NE(outcome.standardError.find("Peltrano Error 70 at Program Line 110 "), std::string::npos)
      << outcome.standardError;
}

}  // namespace

namespace {

// A signal while a file is being written: the program ends before the new
// file replaces the old one, says so in PELTRANO.ERR and exits with 128 + n.
TEST(Faults, ASignalWhileAFileIsWrittenEndsTheProgramAndKeepsTheOldFile) {
  struct Case {
    const char* tail;
    const char* file;
    int signal;
  } cases[] = {
      {"/F=PCBOARD.DAT /S", "PELTRANO.DAT", SIGTERM},  // the reset
      {"/F=PCBOARD.DAT", "PELTRANO.003", SIGINT},      // the end of a call
      {"/F=PCBOARD.DAT", "PELTRANO.RPT", SIGTERM},     // the report
      {"/F=PCBOARD.DAT", "PELTRANO.CNF", SIGHUP},      // the totals, last of all
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.file) + " " + std::to_string(c.signal);
    Files before = Before();
    Outcome outcome = RunWithFaults({c.tail, ""}, [&](FakeHost& host) {
      FaultyFileSystem::Install(host)->SignalAt(FaultyFileSystem::Op::kWrite, c.file, c.signal, 1);
    });
    EXPECT_EQ(outcome.status, 128 + c.signal) << what;
    EXPECT_EQ(outcome.files.count(c.file), before.count(c.file)) << what;
    if (before.count(c.file)) {
      EXPECT_EQ(outcome.files[c.file], before[c.file]) << what;
    }
    Outcome clean = RunClean({c.tail, ""});
    testsupport::ExpectNothingLost(before, clean.files, outcome.files, false, what);
    EXPECT_NE(outcome.errorLog.find("Peltrano Error " + std::to_string(128 + c.signal) + " at Program Line 900 "),
              std::string::npos)
        << what << outcome.errorLog;
  }
}

}  // namespace

namespace {

std::string CallerLog() {
  FakeHost host;
  WriteBbs(host);
  return host.ReadFile("CALLER");
}

// The caller log fails part way (a device error), or ends early because it
// was cut short while the run read it.
TEST(Faults, ACallerLogThatFailsPartWayIsFatalAndNamesTheLine) {
  std::string log = CallerLog();
  Files before = Before();
  Outcome clean = RunClean({"/F=PCBOARD.DAT", ""});
  for (std::size_t at : {std::size_t{0}, log.size() / 3, log.size() - 10}) {
    std::string what = "read fails after " + std::to_string(at) + " bytes";
    Outcome outcome = RunWithFaults({"/F=PCBOARD.DAT", ""}, [&](FakeHost& host) {
      FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kRead, "CALLER", 57, at);
    });
    EXPECT_EQ(outcome.status, 1) << what;
    EXPECT_NE(outcome.errorLog.find("Peltrano Error 57 at Program Line 320 "), std::string::npos)
        << what << outcome.errorLog;
    EXPECT_EQ(outcome.errorLog.find("Choked at line 0 "), std::string::npos) << what << outcome.errorLog;
    if (at == 0) {
      EXPECT_NE(outcome.errorLog.find("Choked at line 1 in CALLER\r\n"), std::string::npos);
    }
    EXPECT_NE(outcome.errorLog.find("in CALLER\r\n"), std::string::npos) << what;
    // The run is one change: nothing of it is saved, not even the calls that
    // ended before the failure (which the next run would count again).
    testsupport::ExpectNothingLost(before, clean.files, outcome.files, false, what);
    Files after = outcome.files;
    after.erase("PELTRANO.ERR");
    after.erase("PELTRANO.LCK");
    EXPECT_EQ(after, before) << what;
  }
}

TEST(Faults, ACallerLogCutShortDuringTheRunIsCountedUpToItsNewEnd) {
  std::string log = CallerLog();
  std::size_t at = log.size() / 2;
  // The same run over a log that was that short from the start.
  Outcome shortLog =
      RunWithFaults({"/F=PCBOARD.DAT", ""}, [&](FakeHost& host) { host.WriteFile("CALLER", log.substr(0, at)); });
  Outcome cut = RunWithFaults({"/F=PCBOARD.DAT", ""}, [&](FakeHost& host) {
    FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kRead, "CALLER", 0, at);
  });
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.errorLog, "");
  shortLog.files.erase("CALLER");
  cut.files.erase("CALLER");
  // The two logs are two files: their devices and inodes are not compared.
  for (Files* files : {&shortLog.files, &cut.files}) {
    static const std::regex kFile(R"(("LOG"(,"[^"]*"){5}),"[0-9]*","[0-9]*")");
    (*files)["PELTRANO.HST"] = std::regex_replace((*files)["PELTRANO.HST"], kFile, "$1,\"\",\"\"");
  }
  EXPECT_EQ(cut.files, shortLog.files);
}

}  // namespace

namespace {

// The devices and inodes of the logs that PELTRANO.POS and PELTRANO.HST
// name: each test host's log is a file of its own.
Files WithoutFileIdentities(Files files) {
  static const std::regex kHistoryLog(R"(("LOG"(,"[^"]*"){5}),"[0-9]*","[0-9]*")");
  static const std::regex kPositionLog(R"(("LOG"(,"[^"]*"){7}),"[0-9]*","[0-9]*")");
  if (files.count("PELTRANO.HST"))
    files["PELTRANO.HST"] = std::regex_replace(files["PELTRANO.HST"], kHistoryLog, "$1,\"\",\"\"");
  if (files.count("PELTRANO.POS"))
    files["PELTRANO.POS"] = std::regex_replace(files["PELTRANO.POS"], kPositionLog, "$1,\"\",\"\"");
  return files;
}

// A folder kept with /I: the first half of the log counted, then the log
// grown to its whole. `fault` is set on the host's files before the second
// run, which is handed back.
int SecondIncrementalRun(FakeHost& host, const std::function<void(FaultyFileSystem&)>& fault,
                         FaultyFileSystem*& files) {
  WriteBbs(host);
  std::string log = host.ReadFile("CALLER");
  host.WriteFile("CALLER", log.substr(0, log.find("12-20-26", log.size() / 2)));
  files = FaultyFileSystem::Install(host);
  EXPECT_EQ(app::RunProgram(host, {"/F=PCBOARD.DAT", "/I"}).exitStatus, 0);
  host.WriteFile("CALLER", log);
  fault(*files);
  return app::RunProgram(host, {"/F=PCBOARD.DAT", "/I"}).exitStatus;
}

// A read of the caller log that fails in a run with /I, wherever it falls
// (each read at an offset that measures the log and checks its counted
// part for PELTRANO.POS and for the history, and the scan's reading):
// nothing is committed, and the next run leaves what a run that never
// failed leaves, the history included.
TEST(Faults, AFailedReadOfTheLogInAnIRunCommitsNothingAndTheHistoryCatchesUp) {
  FakeHost clean;
  FaultyFileSystem* cleanFiles = nullptr;
  ASSERT_EQ(SecondIncrementalRun(
                clean, [](FaultyFileSystem& files) { files.readsAt.clear(); }, cleanFiles),
            0);
  const std::size_t readsAt = cleanFiles->readsAt["CALLER"];
  ASSERT_GT(readsAt, 4u);  // the sizes and checks of PELTRANO.POS's window and of the history's
  const Files done = WithoutFileIdentities(Snapshot(clean));
  std::vector<std::pair<std::string, std::function<void(FaultyFileSystem&)>>> faults;
  for (std::size_t call = 0; call < readsAt; ++call)
    faults.push_back({"read at an offset #" + std::to_string(call + 1), [call](FaultyFileSystem& files) {
                        files.readsAt.clear();
                        files.Fail(FaultyFileSystem::Op::kReadAt, "CALLER", 57, call);
                      }});
  for (std::size_t bytes : {std::size_t{0}, std::size_t{200}})
    faults.push_back({"the scan's read after " + std::to_string(bytes) + " bytes", [bytes](FaultyFileSystem& files) {
                        files.Fail(FaultyFileSystem::Op::kRead, "CALLER", 57, bytes);
                      }});
  for (const auto& [what, fault] : faults) {
    FakeHost host;
    FaultyFileSystem* files = nullptr;
    Files before;
    int status = SecondIncrementalRun(
        host,
        [&](FaultyFileSystem& faulty) {
          before = Snapshot(host);
          fault(faulty);
        },
        files);
    EXPECT_EQ(status, 1) << what;
    EXPECT_NE(host.ReadFile("PELTRANO.ERR").find("Peltrano Error 57 at Program Line "), std::string::npos)
        << what << host.ReadFile("PELTRANO.ERR");
    Files after = Snapshot(host);
    after.erase("PELTRANO.LCK");
    before.erase("PELTRANO.LCK");
    EXPECT_EQ(after, before) << what;
    files->ClearFaults();
    EXPECT_EQ(app::RunProgram(host, {"/F=PCBOARD.DAT", "/I"}).exitStatus, 0) << what;
    EXPECT_EQ(WithoutFileIdentities(Snapshot(host)), done) << what;
  }
}

}  // namespace
