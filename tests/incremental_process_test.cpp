// Runs with /I as the whole program: however the caller log grows, each
// line is counted once. (Runs killed on the way: commit_kill_process_test.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::RunPeltrano;
using testsupport::TempDir;

const std::string kDone = "Done!  See PELTRANO.RPT for statistics.\n";

std::string Caller(const std::string& name) { return "12-20-26 (08:14) " + name + " (SPRINGFIELD, IL)  Node 1\r\n"; }
std::string Message(const std::string& label) { return "      Message Left: " + label + " #1003 (To: ALL)\r\n"; }
const std::string kOff = "      Off Normally (08:59)\r\n";
const std::string kSeparator = std::string(79, '*') + "\r\n";

// A PCBOARD.DAT whose caller log is C:\<folder>\CALLER.
std::string PcboardDat(const std::string& folder) {
  std::string pcboard;
  for (int line = 1; line <= 95; ++line)
    pcboard += (line == 30 ? "C:\\" + folder + "\\CALLER" : line == 90 ? "0" : "x") + std::string("\r\n");
  return pcboard;
}

// A data folder with one node: PCB/PCBOARD.DAT and PCB/CALLER.
struct Bbs {
  TempDir dir;
  Bbs() {
    dir.Write("PCB/PCBOARD.DAT", PcboardDat("PCB"));
    dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"MARY SMITH\",\"002\"\r\n\"ANN LEE\",\"003\"\r\n");
  }
  testsupport::ProcessResult Run(const std::vector<std::string>& more = {"/I"}) {
    std::vector<std::string> arguments = {"/F=C:\\PCB\\PCBOARD.DAT"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunPeltrano(dir.path(), arguments);
  }
  // What a run leaves that counts: the statistics files, the totals, the
  // report and the history's messages (its notes of how far each log was
  // added name the folder).
  std::map<std::string, std::string> Counts() const {
    std::map<std::string, std::string> files;
    for (const auto& name : dir.Names())
      if (name.starts_with("PELTRANO.") && name != "PELTRANO.POS" && name != "PELTRANO.LCK" && name != "PELTRANO.DAT" &&
          name != "PELTRANO.LST")
        files[name] = name == "PELTRANO.HST" ? WithoutLogNotes(dir.Read(name)) : dir.Read(name);
    return files;
  }
  static std::string WithoutLogNotes(const std::string& history) {
    std::string kept;
    for (std::size_t at = 0; at < history.size();) {
      std::size_t end = history.find('\n', at);
      end = end == std::string::npos ? history.size() : end + 1;
      if (history.compare(at, 6, "\"LOG\",") != 0) kept += history.substr(at, end - at);
      at = end;
    }
    return kept;
  }
};

// Three monitored users and some who are not; a call without a logoff
// line, a monitored call ended by an unmonitored caller, equal counts in
// several conferences, a user who calls twice, lines of every kind.
std::string SmallLog() {
  return kSeparator + Caller("JOHN DOE") + Message("RIME") + Message("FIDONET") + kOff + Caller("PETER PAN") +
         Message("RIME") + kOff + Caller("Mary Smith") + Message("INTELEC") + "\r\n" + Message("RIME") +
         Caller("SYSOP") + Message("MAIN BOARD") + Caller("ANN LEE") + kOff + kSeparator + Caller("JOHN DOE") +
         Message("INTELEC") + Message("MAIN BOARD") + "      Off Abnormally (09:10)\r\n" + Caller("MARY SMITH") +
         Message("FIDONET") + Message("MAIN BOARD");
}

std::map<std::string, std::string> WholeRun(const std::string& log) {
  Bbs whole;
  whole.dir.Write("PCB/CALLER", log);
  auto result = whole.Run({});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return whole.Counts();
}

std::map<std::string, std::string> PiecesRun(const std::string& log, const std::vector<std::size_t>& cuts) {
  Bbs bbs;
  for (std::size_t cut : cuts) {
    bbs.dir.Write("PCB/CALLER", log.substr(0, cut));
    auto result = bbs.Run();
    EXPECT_EQ(result.exitStatus, 0) << "cut at " << cut << ": " << result.err;
    EXPECT_EQ(result.out, kDone) << "cut at " << cut;
  }
  return bbs.Counts();
}

std::vector<std::size_t> OffsetsOf(const std::string& log, const std::string& text, std::size_t shift = 0) {
  std::vector<std::size_t> offsets;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
    offsets.push_back(at + shift);
  return offsets;
}

TEST(IncrementalProcess, EveryWayOfCuttingTheLogCountsAsOneWholeRun) {
  const std::string log = SmallLog();
  const auto whole = WholeRun(log);
  ASSERT_TRUE(whole.count("PELTRANO.001") && whole.count("PELTRANO.CNF") && whole.count("PELTRANO.RPT"));
  struct Cutting {
    const char* what;
    std::vector<std::size_t> cuts;
  };
  auto ending = [&](std::vector<std::size_t> cuts) {
    cuts.push_back(log.size());
    return cuts;
  };
  const std::vector<Cutting> cuttings = {
      {"at every caller line", ending(OffsetsOf(log, "12-20-26"))},
      {"inside calls, after each message", ending(OffsetsOf(log, "(To: ALL)\r\n", 11))},
      {"inside lines", ending(OffsetsOf(log, "Left:"))},
      {"between CR and LF", ending(OffsetsOf(log, "\r\n", 1))},
      {"nothing new between runs", {0, 0, log.size() / 2, log.size() / 2, log.size(), log.size()}},
  };
  for (const auto& cutting : cuttings) EXPECT_EQ(PiecesRun(log, cutting.cuts), whole) << cutting.what;
}

TEST(IncrementalProcess, ALogGrowingOneByteAtATimeCountsAsOneWholeRun) {
  const std::string log = Caller("JOHN DOE") + Message("RIME") + Message("FIDONET") + Caller("ANN LEE") +
                          Message("FIDONET") + kOff + Caller("JOHN DOE") + Message("RIME");
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 1; cut <= log.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(PiecesRun(log, everyByte), WholeRun(log));
}

TEST(IncrementalProcess, ANewLogIsCountedFromItsStartAndSaysSo) {
  struct Change {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::string first = Caller("JOHN DOE") + Message("RIME") + Message("RIME") + kOff;
  const std::vector<Change> changes = {
      {"rotated", first,
       Caller("JOHN DOE") + Message("FIDONET") + kOff + Caller("JOHN DOE") + Message("RIME") + Message("RIME") + kOff +
           Message("INTELEC")},
      {"truncated", first, Caller("JOHN DOE") + Message("FIDONET")},
  };
  for (const auto& change : changes) {
    Bbs bbs;
    bbs.dir.Write("PCB/CALLER", change.before);
    ASSERT_EQ(bbs.Run().exitStatus, 0);
    bbs.dir.Write("PCB/CALLER", change.after);
    auto result = bbs.Run();
    EXPECT_EQ(result.exitStatus, 0) << change.what << result.err;
    std::string path = std::filesystem::canonical(bbs.dir.path()).string() + "/PCB/CALLER";
    EXPECT_EQ(result.out, "New caller log: " + path + " is counted from its start.\n" + kDone) << change.what;
    // The first log's counts stay; the new log adds all of its own.
    Bbs expected;
    expected.dir.Write("PCB/CALLER", change.before + change.after);
    ASSERT_EQ(expected.Run({}).exitStatus, 0);
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), expected.dir.Read("PELTRANO.001")) << change.what;
    // Counted once, the next run finds nothing new and says nothing.
    result = bbs.Run();
    EXPECT_EQ(result.out, kDone) << change.what;
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), expected.dir.Read("PELTRANO.001")) << change.what;
  }
}

TEST(IncrementalProcess, TwoNodesInOneFolderAddUpAndEachLogIsCountedOnce) {
  const std::string node1 = Caller("JOHN DOE") + Message("RIME") + kOff + Caller("MARY SMITH") + Message("RIME");
  const std::string node2 = Caller("ANN LEE") + Message("FIDONET") + kOff + Caller("JOHN DOE") + Message("INTELEC");
  Bbs bbs;
  for (const char* node : {"NODE1", "NODE2"}) bbs.dir.Write(std::string(node) + "/PCBOARD.DAT", PcboardDat(node));
  bbs.dir.Write("NODE1/CALLER", node1);
  bbs.dir.Write("NODE2/CALLER", node2);
  for (int round = 0; round < 2; ++round) {
    for (const char* node : {"NODE1", "NODE2"}) {
      auto result = RunPeltrano(bbs.dir.path(), {std::string("/F=C:\\") + node + "\\PCBOARD.DAT", "/I"});
      EXPECT_EQ(result.exitStatus, 0) << result.err;
    }
  }
  // As one run over the first node's log followed by the second's.
  EXPECT_EQ(bbs.Counts(), WholeRun(node1 + node2));
  std::string positions = bbs.dir.Read("PELTRANO.POS");
  EXPECT_NE(positions.find("/NODE1/CALLER\",\"" + std::to_string(node1.size()) + "\""), std::string::npos);
  EXPECT_NE(positions.find("/NODE2/CALLER\",\"" + std::to_string(node2.size()) + "\""), std::string::npos);
}

TEST(IncrementalProcess, AResetStartsTheCountingOver) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", SmallLog());
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  ASSERT_TRUE(bbs.dir.Exists("PELTRANO.POS"));
  // Reset on the day of the log's calls, which the new start date then bounds.
  auto result = RunPeltrano(bbs.dir.path(), {"/F=C:\\PCB\\PCBOARD.DAT", "/S", "/I"}, "2026-12-20 03:14:15");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  // The report differs only in its start date.
  auto counts = bbs.Counts();
  auto whole = WholeRun(SmallLog());
  counts.erase("PELTRANO.RPT");
  whole.erase("PELTRANO.RPT");
  EXPECT_EQ(counts, whole);
}

// A PELTRANO.POS that is not of its form, and a caller log that cannot be
// measured (a pipe, refused before the folder is locked), end the run
// before anything is counted.
TEST(IncrementalProcess, WhatCannotBeCountedOnceEndsTheRunHavingChangedNothing) {
  struct Fault {
    const char* what;
    std::function<void(Bbs&)> make;
    std::string line;
    std::string entry;
    std::string hostLine;  // after the data folder
  };
  const std::vector<Fault> faults = {
      {"damaged PELTRANO.POS",
       [](Bbs& bbs) { bbs.dir.Write("PELTRANO.POS", "\"PELTRANO.POS\",\"1\"\r\n\"LOG\",\"/x\"\r\n"); },
       "PELTRANO.POS cannot be used: line 2 is not understood; nothing was counted.",
       "Peltrano Error 75 at Program Line 340 ", "/PELTRANO.POS: line 2 is not understood"},
      {"caller log that is a pipe",
       [](Bbs& bbs) {
         std::filesystem::remove(bbs.dir.path() + "/PCB/CALLER");
         ASSERT_EQ(mkfifo((bbs.dir.path() + "/PCB/CALLER").c_str(), 0600), 0);
       },
       "The caller log C:\\PCB\\CALLER is a FIFO, not a file; nothing was read or changed.",
       "Peltrano Error 75 at Program Line 315 ", "/PCB/CALLER: a FIFO, not a regular file"},
  };
  for (const auto& fault : faults) {
    Bbs bbs;
    bbs.dir.Write("PCB/CALLER", SmallLog());
    bbs.dir.Write("PELTRANO.CNF", "\"RIME\",\" 9\"\r\n");
    fault.make(bbs);
    auto before = bbs.Counts();
    auto result = bbs.Run();
    EXPECT_EQ(result.exitStatus, 1) << fault.what;
    EXPECT_EQ(result.err, fault.line + "\nProgram Aborted; See PELTRANO.ERR for details.\npeltrano: " + bbs.dir.path() +
                              fault.hostLine + "\n")
        << fault.what;
    EXPECT_EQ(result.out, "") << fault.what;
    EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find(fault.entry), std::string::npos) << fault.what;
    auto after = bbs.Counts();
    after.erase("PELTRANO.ERR");
    EXPECT_EQ(after, before) << fault.what;
  }
}

}  // namespace
