// The history of messages per month (PELTRANO.HST) over runs of the whole
// program: each caller-log line is added once, whatever /S and the list do;
// only /E erases it. (Runs with /I in pieces: incremental_process_test;
// runs killed on the way: commit_kill_process_test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::RunPeltrano;
using testsupport::TempDir;

const std::string kDone = "Done!  See PELTRANO.RPT for statistics.\n";

std::string Caller(const std::string& date, const std::string& name) {
  return date + " (08:14) " + name + " (SPRINGFIELD, IL)  Node 1\r\n";
}
std::string Message(const std::string& label) { return "      Message Left: " + label + " #1003 (To: ALL)\r\n"; }
const std::string kOff = "      Off Normally (08:59)\r\n";

std::string PcboardDat() {
  std::string pcboard;
  for (int line = 1; line <= 95; ++line) pcboard += (line == 30 ? "C:\\PCB\\CALLER" : "x") + std::string("\r\n");
  return pcboard;
}

struct Bbs {
  TempDir dir;
  Bbs() {
    dir.Write("PCB/PCBOARD.DAT", PcboardDat());
    dir.Write("PELTRANO.DAT", "11-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"MARY SMITH\",\"002\"\r\n");
  }
  // Today is 12-22-2026 unless `today` ("1999-12-01 03:14:15") says otherwise.
  testsupport::ProcessResult Run(const std::vector<std::string>& more = {}, const std::string& today = "") {
    std::vector<std::string> arguments = {"/F=C:\\PCB\\PCBOARD.DAT"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return today.empty() ? RunPeltrano(dir.path(), arguments) : RunPeltrano(dir.path(), arguments, today);
  }
  // The history's rows, without its notes of how far each log was added.
  std::string Rows() const {
    std::string history = dir.Read("PELTRANO.HST"), rows;
    for (std::size_t at = 0; at < history.size();) {
      std::size_t end = history.find('\n', at) + 1;
      if (history.compare(at, 8, "\"MONTH\",") == 0) rows += history.substr(at, end - at);
      at = end;
    }
    return rows;
  }
};

std::string Row(const std::string& month, const std::string& user, const std::string& conference, int count) {
  return "\"MONTH\",\"" + month + "\",\"" + user + "\",\"" + conference + "\",\"" + std::to_string(count) + "\"\r\n";
}

// Calls over the turn of the century and back again (a clock set wrong):
// each counts under its own month, sorted in the file.
const std::string kLog = Caller("12-30-99", "JOHN DOE") + Message("RIME") + Message("RIME") + kOff +
                         Caller("01-02-00", "Mary Smith") + Message("FIDONET") + kOff + Caller("12-31-99", "JOHN DOE") +
                         Message("FIDONET") + kOff + Caller("01-05-00", "PETER PAN") + Message("RIME") + kOff;

TEST(HistoryProcess, EachMessageCountsUnderItsCallsMonthAndEachLineOnceAcrossResets) {
  // The statistics, and each reset, start on the day before the first call.
  const std::string today = "1999-12-29 03:14:15";
  Bbs bbs;
  bbs.dir.Write("PELTRANO.DAT", "12-29-1999\r\n 0 \r\n 0 \r\n 0 \r\n");
  bbs.dir.Write("PCB/CALLER", kLog);
  auto result = bbs.Run({}, today);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string rows = Row("1999-12", "JOHN DOE", "FIDONET", 1) + Row("1999-12", "JOHN DOE", "RIME", 2) +
                           Row("2000-01", "MARY SMITH", "FIDONET", 1);
  EXPECT_EQ(bbs.Rows(), rows);
  // The same log again: the counts double, as they always did; the history
  // has seen every line. So after /S, which starts the counts over.
  for (const std::vector<std::string>& again : {std::vector<std::string>{}, {"/S"}, {"/I"}, {"/S", "/I"}}) {
    ASSERT_EQ(bbs.Run(again, today).exitStatus, 0);
    EXPECT_EQ(bbs.Rows(), rows) << again.size();
  }
  // What the log gains is added, once.
  bbs.dir.Write("PCB/CALLER", kLog + Caller("02-01-00", "MARY SMITH") + Message("RIME"));
  ASSERT_EQ(bbs.Run({"/S"}, today).exitStatus, 0);
  ASSERT_EQ(bbs.Run({}, today).exitStatus, 0);
  EXPECT_EQ(bbs.Rows(), rows + Row("2000-02", "MARY SMITH", "RIME", 1));
  // /E erases it; the run that follows begins it anew from the log's start.
  ASSERT_EQ(bbs.Run({"/E"}, today).exitStatus, 0);
  EXPECT_EQ(bbs.Rows(), rows + Row("2000-02", "MARY SMITH", "RIME", 1));
  // /E alone erases nothing else: the counts go on (a run without /I adds
  // the whole log to them, the third time here since /S).
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 6\"\r\n\"FIDONET\",\" 3\"\r\n");
}

TEST(HistoryProcess, ADeletedUserKeepsTheHistoryUnderTheNameAndANameAddedAgainContinuesIt) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", Caller("11-20-26", "MARY SMITH") + Message("RIME"));
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  // Deleted (a free position, as the menu leaves it), then added again at
  // another position: the statistics start over, the history goes on.
  bbs.dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"**\",\"002\"\r\n");
  bbs.dir.Write("PCB/CALLER", Caller("11-20-26", "MARY SMITH") + Message("RIME") + Caller("12-01-26", "MARY SMITH") +
                                  Message("RIME"));
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  EXPECT_EQ(bbs.Rows(), Row("2026-11", "MARY SMITH", "RIME", 1));
  bbs.dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"**\",\"002\"\r\n\"MARY SMITH\",\"003\"\r\n");
  bbs.dir.Write("PCB/CALLER", Caller("11-20-26", "MARY SMITH") + Message("RIME") + Caller("12-01-26", "MARY SMITH") +
                                  Message("RIME") + Caller("12-02-26", "MARY SMITH") + Message("RIME"));
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  EXPECT_EQ(bbs.Rows(), Row("2026-11", "MARY SMITH", "RIME", 1) + Row("2026-12", "MARY SMITH", "RIME", 1));
  EXPECT_EQ(bbs.dir.Read("PELTRANO.003"), "\"RIME\",\" 3\"\r\n");
}

TEST(HistoryProcess, ACallerLineWithoutADateGivesItsMessagesToTheRunsMonthSaidOnce) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", Caller("13-45-26", "JOHN DOE") + Message("RIME") + Message("RIME") +
                                  Caller("XX-XX-XX", "MARY SMITH") + Message("RIME"));
  auto result = bbs.Run();
  ASSERT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, kDone);
  EXPECT_EQ(result.err,
            "Peltrano: 3 messages added to the history (PELTRANO.HST) are of calls whose caller line holds no "
            "readable date (the first at line 1 of the caller log); they count under this run's month, 2026-12.\n");
  EXPECT_EQ(bbs.Rows(), Row("2026-12", "JOHN DOE", "RIME", 2) + Row("2026-12", "MARY SMITH", "RIME", 1));
}

TEST(HistoryProcess, AHistoryThatCannotBeUsedIsKeptAsItIsAndTheRunGoesOn) {
  struct Case {
    const char* what;
    std::string history;
    bool addedTo;
    const char* note;
  } cases[] = {
      {"not a history file", "\"PELTRANO.HST\",\"9\"\r\n\"MONTH\",\"2026-12\",\"A\",\"B\",\"1\"\r\n", false,
       "Peltrano: PELTRANO.HST cannot be used (its first line is not that of a history file of format 1 or 2): it is "
       "left as it is, and this run added nothing to the history. Erase it with /E to begin a new one.\n"},
      {"a damaged line", "\"PELTRANO.HST\",\"1\"\r\n\"MONTH\",\"2026-13\",\"A\",\"B\",\"1\"\r\n", true,
       "Peltrano: 1 lines of PELTRANO.HST cannot be used (the first is line 2); they are kept unchanged at the "
       "end of the file and are not in the history.\n"},
  };
  for (const Case& c : cases) {
    Bbs bbs;
    bbs.dir.Write("PCB/CALLER", Caller("12-20-26", "JOHN DOE") + Message("RIME"));
    bbs.dir.Write("PELTRANO.HST", c.history);
    auto result = bbs.Run();
    EXPECT_EQ(result.exitStatus, 0) << c.what;
    EXPECT_EQ(result.err, c.note) << c.what;
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 1\"\r\n") << c.what;
    std::string after = bbs.dir.Read("PELTRANO.HST");
    if (!c.addedTo) {
      EXPECT_EQ(after, c.history) << c.what;
    } else {
      // The row added, then the line kept as it was.
      EXPECT_EQ(bbs.Rows(), Row("2026-12", "JOHN DOE", "RIME", 1) + "\"MONTH\",\"2026-13\",\"A\",\"B\",\"1\"\r\n")
          << c.what;
    }
  }
}

// A note of a log whose path is gone, and which no log took on, is marked
// by the run that writes the history without it and dropped by the next
// run of the same log, so the places for logs are not kept for good; a
// run of another node in between keeps it (that node's log may be the one
// moved, and take the note on). The rows stay.
TEST(HistoryProcess, TheNoteOfALogGoneIsDroppedByTheNextRunOfTheLogThatFoundItGone) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", Caller("12-20-26", "JOHN DOE") + Message("RIME"));
  std::string node2 = PcboardDat();
  node2.replace(node2.find("C:\\PCB\\CALLER"), 13, "C:\\NOD\\CALLER");
  bbs.dir.Write("NOD/PCBOARD.DAT", node2);
  bbs.dir.Write("NOD/CALLER", Caller("12-21-26", "MARY SMITH") + Message("FIDONET"));
  const std::string gone = "\"LOG\",\"/gone/CALLER\",\"5\",\"00000000-00000000\",\"\"\r\n";
  const std::string row = Row("2026-10", "MARY SMITH", "RIME", 4);
  bbs.dir.Write("PELTRANO.HST", "\"PELTRANO.HST\",\"1\"\r\n" + gone + row);
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  const std::string marked = "\"LOG\",\"/gone/CALLER\",\"5\",\"00000000-00000000\",\"\",\"\",\"\",\"\",\"\",\"" +
                             std::filesystem::canonical(bbs.dir.path()).string() + "/PCB/CALLER\"\r\n";
  EXPECT_NE(bbs.dir.Read("PELTRANO.HST").find(marked), std::string::npos) << bbs.dir.Read("PELTRANO.HST");
  ASSERT_EQ(RunPeltrano(bbs.dir.path(), {"/F=C:\\NOD\\PCBOARD.DAT"}).exitStatus, 0);
  EXPECT_NE(bbs.dir.Read("PELTRANO.HST").find(marked), std::string::npos) << bbs.dir.Read("PELTRANO.HST");
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  EXPECT_EQ(bbs.dir.Read("PELTRANO.HST").find("/gone/"), std::string::npos) << bbs.dir.Read("PELTRANO.HST");
  EXPECT_EQ(bbs.Rows(), row + Row("2026-12", "JOHN DOE", "RIME", 1) + Row("2026-12", "MARY SMITH", "FIDONET", 1));
}

// /E with its run, after a history of a later month: only the run's rows
// remain.
TEST(HistoryProcess, EraseWithItsRunLeavesOnlyTheNewRows) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", Caller("01-05-27", "JOHN DOE") + Message("RIME"));
  ASSERT_EQ(bbs.Run().exitStatus, 0);
  ASSERT_EQ(bbs.Rows(), Row("2027-01", "JOHN DOE", "RIME", 1));
  bbs.dir.Write("PCB/CALLER", Caller("12-01-26", "MARY SMITH") + Message("FIDONET"));
  ASSERT_EQ(bbs.Run({"/E"}).exitStatus, 0);
  EXPECT_EQ(bbs.Rows(), Row("2026-12", "MARY SMITH", "FIDONET", 1));
}

}  // namespace
