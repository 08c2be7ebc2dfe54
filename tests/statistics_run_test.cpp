// The statistics run in-process: the scan's calls and messages as they land
// in the statistics files and PELTRANO.CNF, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/conference_table.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/run_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::RunHost;

const std::string kAnnAndBob = "\"ANN LEE\",\"001\"\r\n\"BOB RAY\",\"002\"\r\n";

std::string Pairs(std::initializer_list<std::pair<const char*, const char*>> entries) {
  std::string text;
  for (const auto& [label, count] : entries) text += std::string("\"") + label + "\",\"" + count + "\"\r\n";
  return text;
}

TEST(StatisticsRun, MessagesCountUnderTheirLabelsInTheOrderFirstMet) {
  RunHost host(kAnnAndBob);
  EXPECT_EQ(host.Run(LogOf({kSeparatorLine, CallerLine("Ann Lee"), MessageLine("A"), MessageLine("B"), MessageLine("a"),
                            kLogoffLine})),
            0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), Pairs({{"A", " 2"}, {"B", " 1"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 2"}, {"B", " 1"}}));
  EXPECT_FALSE(host.Exists("PELTRANO.002"));  // Bob never called
  EXPECT_EQ(host.output->out, "");            // the end line is returned to the entry point
  EXPECT_EQ(host.outcome.OutputLines(), std::vector<std::string>{"Done!  See PELTRANO.RPT for statistics."});
}

TEST(StatisticsRun, CallsEndAtLogoffAtTheNextCallerAndAtTheEndOfTheLog) {
  struct Case {
    const char* what;
    std::string log;
    std::string ann;     // PELTRANO.001 afterwards
    std::string global;  // PELTRANO.CNF afterwards
  } cases[] = {
      {"the last call has no logoff line and is saved all the same", LogOf({CallerLine("ANN LEE"), MessageLine("A")}),
       Pairs({{"A", " 1"}}), Pairs({{"A", " 1"}})},
      {"a message while no monitored call is open counts nowhere",
       LogOf({MessageLine("A"), CallerLine("ANN LEE"), kLogoffLine, MessageLine("B")}), "", ""},
      {"six blanks and Off Normally are a logoff line",
       LogOf({CallerLine("ANN LEE"), "      Off Normally Message Left: X #1", MessageLine("B")}), "", ""},
      {"five blanks and Message Left: with a ( are a caller line that ends the call",
       LogOf({CallerLine("ANN LEE"), "     Message Left: A #1 (To: ALL)", MessageLine("B")}), "", ""},
      {"an unmonitored caller ends the monitored call",
       LogOf({CallerLine("ANN LEE"), MessageLine("A"), CallerLine("ZED"), MessageLine("B")}), Pairs({{"A", " 1"}}),
       Pairs({{"A", " 1"}})},
      {"separators, empty lines and lines without ( keep the call open",
       LogOf({CallerLine("ANN LEE"), kSeparatorLine, "", "12-20-26 (08:14) NO PARENTHESIS", "  x (", MessageLine("A")}),
       Pairs({{"A", " 1"}}), Pairs({{"A", " 1"}})},
      {"Main Board and MAIN BOARD are one label",
       LogOf({CallerLine("ANN LEE"), MessageLine("Main Board"), MessageLine("MAIN BOARD")}),
       Pairs({{"MAIN BOARD", " 2"}}), Pairs({{"MAIN BOARD", " 2"}})},
      {"the empty label is a conference like any other",
       LogOf({CallerLine("ANN LEE"), "      Message Left:  #1", "      Message Left: #1"}), Pairs({{"", " 2"}}),
       Pairs({{"", " 2"}})},
      {"a message line without # or ( is ignored",
       LogOf({CallerLine("ANN LEE"), "      Message Left: MAIN BOARD", MessageLine("A")}), Pairs({{"A", " 1"}}),
       Pairs({{"A", " 1"}})},
      {"the name column holds ( : the empty name is nobody", LogOf({"12-20-26 (08:14) (ANN LEE)", MessageLine("A")}),
       "<none>", ""},
  };
  for (const auto& c : cases) {
    RunHost host(kAnnAndBob);
    EXPECT_EQ(host.Run(c.log), 0) << c.what;
    if (c.ann == "<none>") {
      EXPECT_FALSE(host.Exists("PELTRANO.001")) << c.what;
    } else {
      EXPECT_EQ(host.ReadFile("PELTRANO.001"), c.ann) << c.what;
    }
    EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), c.global) << c.what;
    EXPECT_FALSE(host.Exists("PELTRANO.002")) << c.what;
  }
}

TEST(StatisticsRun, CountsAccumulateOverCallsAndRuns) {
  RunHost host(kAnnAndBob);
  std::string log = LogOf({CallerLine("ANN LEE"), MessageLine("A"), MessageLine("B"), MessageLine("A"), kLogoffLine,
                           CallerLine("BOB RAY"), MessageLine("A"), kLogoffLine, CallerLine("ANN LEE"),
                           MessageLine("B"), kLogoffLine});
  ASSERT_EQ(host.Run(log), 0);
  // Ann's second call starts from the counts her first call saved.
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), Pairs({{"A", " 2"}, {"B", " 2"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.002"), Pairs({{"A", " 1"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 3"}, {"B", " 2"}}));
  // Nothing records what was counted: a second run over the same log doubles it.
  ASSERT_EQ(host.Run(log), 0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), Pairs({{"A", " 4"}, {"B", " 4"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.002"), Pairs({{"A", " 2"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 6"}, {"B", " 4"}}));
}

// Labels whose double quotes a file cannot hold are counted under the form
// the file holds, so the next run adds to the same entry.
TEST(StatisticsRun, ALabelWithDoubleQuotesCountsInOneEntryOverRuns) {
  RunHost host(kAnnAndBob);
  std::string log = LogOf(
      {CallerLine("ANN LEE"), MessageLine("\"Q\", BOARD"), MessageLine("\x1AZ\"B"), MessageLine("Q\"B"), kLogoffLine});
  const std::string expected = "\"'Q', BOARD\",\" 2\"\r\n\"\x1AZ'B\",\" 2\"\r\nQ\"B,\" 2\"\r\n";
  ASSERT_EQ(host.Run(log), 0);
  ASSERT_EQ(host.Run(log), 0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), expected);
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), expected);
}

TEST(StatisticsRun, ACallWithoutMessagesRewritesOrCreatesTheFile) {
  RunHost host(kAnnAndBob);
  host.WriteFile("PELTRANO.001", "\"A\",\"7\"\r\n");  // a hand-edited count, written back as it was
  auto* files = testsupport::FaultyFileSystem::Install(host);
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), kLogoffLine, CallerLine("BOB RAY"), kLogoffLine, CallerLine("ZED"),
                            MessageLine("A")})),
            0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"A\",\"7\"\r\n");
  EXPECT_TRUE(host.Exists("PELTRANO.002"));
  EXPECT_EQ(host.ReadFile("PELTRANO.002"), "");
  // Each file is written once, when the run's change is put in place.
  std::vector<std::string> statsWrites;
  for (const std::string& operation : files->operations)
    if (operation.starts_with("commit PELTRANO.00")) statsWrites.push_back(operation);
  EXPECT_EQ(statsWrites, (std::vector<std::string>{"commit PELTRANO.001.NEW", "commit PELTRANO.002.NEW"}));
}

TEST(StatisticsRun, AFullTableTakesNoNewConferenceAndTheOtherStillCounts) {
  struct Case {
    const char* dat;
    std::string ann;
    std::string global;
  } cases[] = {
      {"12-01-2026\r\n 0 \r\n 1 \r\n 40 \r\n", Pairs({{"A", " 2"}}), Pairs({{"A", " 2"}, {"B", " 1"}})},
      {"12-01-2026\r\n 0 \r\n 40 \r\n 1 \r\n", Pairs({{"A", " 2"}, {"B", " 1"}}), Pairs({{"A", " 2"}})},
  };
  for (const auto& c : cases) {
    RunHost host(kAnnAndBob, c.dat);
    ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("A"), MessageLine("B"), MessageLine("A")})), 0);
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), c.ann) << c.dat;
    EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), c.global) << c.dat;
  }
}

// Both a PELTRANO.001 and a peltrano.001, the lower-case one listed first
// in the folder: the file of the program's own name is the one loaded,
// counted and written; the other is left as it was.
TEST(StatisticsRun, OfTwoFilesInTwoLetterCasesTheOneOfTheProgramsNameIsCounted) {
  RunHost host("\"ANN LEE\",\"001\"\r\n");
  testsupport::FaultyFileSystem::Install(host)->lowerCaseFirst = true;
  host.WriteFile("PELTRANO.001", Pairs({{"A", " 4"}}));
  host.WriteFile("peltrano.001", Pairs({{"A", " 100"}, {"OTHER", " 7"}}));
  host.WriteFile("PELTRANO.CNF", Pairs({{"A", " 4"}}));
  host.WriteFile("peltrano.cnf", Pairs({{"A", " 100"}}));
  std::vector<std::string> names;
  host.machine.files().ReadFolder("", names);
  ASSERT_EQ(names.front().front(), 'p');
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("A"), kLogoffLine})), 0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), Pairs({{"A", " 5"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 5"}}));
  EXPECT_EQ(host.ReadFile("peltrano.001"), Pairs({{"A", " 100"}, {"OTHER", " 7"}}));
  EXPECT_EQ(host.ReadFile("peltrano.cnf"), Pairs({{"A", " 100"}}));
  EXPECT_NE(host.ReadFile("PELTRANO.RPT").find("Total messages left"), std::string::npos);
  EXPECT_EQ(host.ReadFile("PELTRANO.RPT").find("100"), std::string::npos);
  EXPECT_EQ(host.ReadFile("PELTRANO.RPT").find("OTHER"), std::string::npos);
}

// A table file with more entries than its room keeps the ones beyond it,
// but the file ends at a Ctrl-Z where a line begins: nothing from there on
// is written back.
TEST(StatisticsRun, LinesBeyondATablesRoomAreKeptUpToACtrlZAndNotAfterIt) {
  const std::string beyond = Pairs({{"A", " 4"}, {"B", " 1"}, {"C", " 2"}});
  const std::string junk = std::string("\x1a") + "JUNK\r\n\"D\",\" 9\"\r\n\x1a\xff";
  RunHost host("\"ANN LEE\",\"001\"\r\n", "12-01-2026\r\n 0 \r\n 2 \r\n 2 \r\n");
  host.WriteFile("PELTRANO.001", beyond + junk);
  host.WriteFile("PELTRANO.CNF", beyond + junk);
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("A"), kLogoffLine})), 0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), Pairs({{"A", " 5"}, {"B", " 1"}, {"C", " 2"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 5"}, {"B", " 1"}, {"C", " 2"}}));
}

TEST(StatisticsRun, TheAlternateLayoutTakesNamesFromColumn22AndLabelsStillFrom21) {
  RunHost host(kAnnAndBob, "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n", true);
  ASSERT_EQ(host.Run(LogOf({"12-20-26 (08:14) N1  ANN LEE (SPRINGFIELD, IL)", MessageLine("A"), CallerLine("ANN LEE"),
                            MessageLine("B")}),
                     "CALLER.1"),
            0);
  EXPECT_EQ(host.invocation->settings.callerLogPath, "CALLER.1");
  // The plain layout's line names "AN" from column 22: nobody monitored.
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), Pairs({{"A", " 1"}}));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 1"}}));
}

TEST(StatisticsRun, UnixLineEndsGiveTheSameCountsAsCrLf) {
  std::vector<std::string> lines = {kSeparatorLine,   CallerLine("ANN LEE"),
                                    MessageLine("A"), MessageLine("B"),
                                    kLogoffLine,      CallerLine("BOB RAY"),
                                    MessageLine("B"), "",
                                    MessageLine("C"), kLogoffLine};
  const std::vector<std::string> names = {"PELTRANO.001", "PELTRANO.002", "PELTRANO.CNF", "PELTRANO.RPT"};
  std::vector<std::string> dosFiles;
  core::Number dosLines = 0;
  {
    RunHost dos(kAnnAndBob);
    ASSERT_EQ(dos.Run(LogOf(lines, "\r\n")), 0);
    for (const std::string& name : names) dosFiles.push_back(dos.ReadFile(name));
    dosLines = dos.LinesRead();
  }
  RunHost unix(kAnnAndBob);
  ASSERT_EQ(unix.Run(LogOf(lines, "\n")), 0);
  for (std::size_t file = 0; file < names.size(); ++file)
    EXPECT_EQ(unix.ReadFile(names[file]), dosFiles[file]) << names[file];
  EXPECT_EQ(unix.ReadFile("PELTRANO.CNF"), Pairs({{"B", " 2"}, {"A", " 1"}, {"C", " 1"}}));
  EXPECT_EQ(unix.LinesRead(), dosLines);
}

// A missing caller log is a whole-process test; a folder in its place is
// as unavailable.
TEST(StatisticsRun, AFolderInPlaceOfTheCallerLogEndsTheRunAndWritesNothing) {
  RunHost host(kAnnAndBob);
  std::filesystem::create_directory(host.dir + "/FOLDER");
  host.WriteFile("PCBOARD.DAT", testsupport::PcboardDat({{30, "FOLDER"}}));
  EXPECT_EQ(host.Run(""), 1);
  EXPECT_EQ(host.outcome.ErrorLines(),
            (std::vector<std::string>{"FOLDER Unavailable.  Program aborted. [Could be LOCKED].",
                                      "peltrano: " + host.dir + "/FOLDER: Is a directory"}));
  for (const char* name : {"PELTRANO.RPT", "PELTRANO.CNF", "PELTRANO.001", "PELTRANO.ERR"})
    EXPECT_FALSE(host.Exists(name)) << name;
}

// The whole run is one change: a report that cannot be written leaves
// every file as it was, the statistics files of the calls counted before
// included (saved alone, they would be counted again by the next run).
TEST(StatisticsRun, AFailedWriteOfTheReportIsFatalAndChangesNothing) {
  using Op = testsupport::FaultyFileSystem::Op;
  struct Case {
    Op op;
    int location;
  } cases[] = {{Op::kWriteNew, 410}, {Op::kWrite, 410}, {Op::kCommit, 410}};
  for (const auto& c : cases) {
    RunHost host(kAnnAndBob);
    host.WriteFile("PELTRANO.RPT", "the previous report");
    host.WriteFile("PELTRANO.CNF", Pairs({{"A", " 5"}}));
    host.WriteFile("CALLER", LogOf({CallerLine("ANN LEE"), MessageLine("A")}));
    testsupport::FaultyFileSystem::Install(host)->Fail(c.op, "PELTRANO.RPT", 61);
    EXPECT_EQ(host.RunAgain(), 1);
    EXPECT_NE(host.ReadFile("PELTRANO.ERR").find("Peltrano Error 61 at Program Line" + core::PrintedNumber(c.location)),
              std::string::npos)
        << c.location;
    EXPECT_EQ(host.ReadFile("PELTRANO.RPT"), "the previous report");
    EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), Pairs({{"A", " 5"}}));
    EXPECT_FALSE(host.Exists("PELTRANO.001"));
    EXPECT_FALSE(host.Exists("PELTRANO.RPT.NEW"));
    EXPECT_EQ(host.outcome.ErrorLines(),
              (std::vector<std::string>{"Program Aborted; See PELTRANO.ERR for details.",
                                        "peltrano: " + host.dir + "/PELTRANO.RPT: No space left on device"}));
  }
}

TEST(StatisticsRun, BadInputFinishesTheRunWithNothingHalfWritten) {
  std::string megabyteLine(1 << 20, 'x');
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
  struct Case {
    const char* what;
    std::string log;
    std::string ann;  // PELTRANO.001 afterwards, "<none>" when absent
  } cases[] = {
      {"an empty log", "", "<none>"},
      {"binary bytes", binary, "<any>"},
      {"a line of a megabyte", LogOf({CallerLine("ANN LEE"), megabyteLine, MessageLine("A")}), Pairs({{"A", " 1"}})},
      {"a megabyte of ( from the name column on", LogOf({CallerLine("ANN LEE"), std::string(1 << 20, '(')}), ""},
      {"only separators", LogOf({kSeparatorLine, kSeparatorLine, "******"}), "<none>"},
      {"( in the name column", LogOf({"12-20-26 (08:14) (((((", "(((((((((((((((((((((("}), "<none>"},
      {"message lines without # or (", LogOf({CallerLine("ANN LEE"), "      Message Left: A", "      Message Left:"}),
       ""},
      {"a name of 200 characters", LogOf({CallerLine(std::string(200, 'N')), MessageLine("A")}), "<none>"},
      {"Ctrl-Z where a line begins ends the log",
       LogOf({CallerLine("ANN LEE"), MessageLine("A")}) + "\x1a" + LogOf({MessageLine("B")}), Pairs({{"A", " 1"}})},
      {"Ctrl-Z inside a line is part of it",
       LogOf({CallerLine("ANN LEE"),
              MessageLine("A\x1a"
                          "B"),
              MessageLine("C")}),
       Pairs({{"A\x1a"
               "B",
               " 1"},
              {"C", " 1"}})},
  };
  for (const auto& c : cases) {
    RunHost host(kAnnAndBob);
    host.WriteFile("CALLER", c.log);
    EXPECT_EQ(host.RunAgain(), 0) << c.what;
    EXPECT_EQ(host.outcome.OutputLines(), std::vector<std::string>{"Done!  See PELTRANO.RPT for statistics."})
        << c.what;
    if (c.ann == "<none>") {
      EXPECT_FALSE(host.Exists("PELTRANO.001")) << c.what;
    } else if (c.ann != "<any>") {
      EXPECT_EQ(host.ReadFile("PELTRANO.001"), c.ann) << c.what;
    }
    for (const auto& entry : std::filesystem::directory_iterator(host.dir))
      EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << c.what << " " << entry.path();
  }
}

}  // namespace

namespace {

// Many conferences whose labels share their first bytes and their length,
// in tables at and past their limits: the files come out as counting each
// message by its label makes them (the tables' own CountMessage, here the
// reference), with the same rows in the same order and the same notes.
TEST(StatisticsRun, LabelsAlikeButForTheirLastBytesCountAsByNameAtAndPastEachLimit) {
  auto label = [](int n) {
    std::string digits = std::to_string(1000 + n).substr(1);
    return "CONFERENCE " + digits;
  };
  // Files of more entries than the tables hold, of labels of the same form.
  std::string annFile, globalFile;
  for (int n = 90; n < 104; ++n) annFile += "\"" + label(n) + "\",\"" + std::to_string(n % 3 + 1) + "\"\r\n";
  for (int n = 95; n < 112; ++n) globalFile += "\"" + label(n) + "\",\" " + std::to_string(n % 4 + 1) + "\"\r\n";
  // Calls of both users over 30 conferences, some met before, some in
  // other spellings (lower case, a double quote that is stored otherwise).
  std::vector<std::string> lines;
  std::vector<std::pair<bool, std::string>> messages;  // whether Ann's, the label as it is counted
  for (int call = 0; call < 24; ++call) {
    const bool ann = call % 3 != 2;
    lines.push_back(kSeparatorLine);
    lines.push_back(CallerLine(ann ? "ANN LEE" : "BOB RAY"));
    for (int m = 0; m < 5; ++m) {
      int n = (call * 7 + m * 11) % 30 + (m == 4 ? 80 : 0);
      std::string spelt = label(n);
      if (m == 1) spelt[1] = 'o';  // "COnference" and "CONFERENCE" are one label
      if (m == 2 && call % 4 == 0) spelt[3] = '"';
      lines.push_back(MessageLine(spelt));
      messages.push_back({ann, core::UpperCase(spelt)});
    }
    if (call % 2) lines.push_back(kLogoffLine);
  }
  const std::string log = LogOf(lines);
  struct Limits {
    int user;
    int global;
  } cases[] = {{12, 15}, {14, 17}, {13, 16}, {20, 8}, {40, 60}, {1, 1}};
  for (const Limits& limits : cases) {
    SCOPED_TRACE("limits " + std::to_string(limits.user) + " and " + std::to_string(limits.global));
    RunHost host(kAnnAndBob, "12-01-2026\r\n 0 \r\n " + std::to_string(limits.user) + " \r\n " +
                                 std::to_string(limits.global) + " \r\n");
    host.WriteFile("PELTRANO.001", annFile);
    host.WriteFile("PELTRANO.CNF", globalFile);
    store::ConferenceTable ann(limits.user), bob(limits.user), global(limits.global);
    ASSERT_TRUE(testsupport::Ok(ann.Load(host.machine.files(), "PELTRANO.001", 1, 2)));
    ASSERT_TRUE(testsupport::Ok(global.Load(host.machine.files(), "PELTRANO.CNF", 1, 2)));
    for (const auto& [isAnn, counted] : messages) {
      (isAnn ? ann : bob).CountMessage(counted);
      global.CountMessage(counted);
    }
    global.SortByCount();
    ASSERT_EQ(host.Run(log), 0);
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), ann.Text());
    EXPECT_EQ(host.ReadFile("PELTRANO.002"), bob.Text());
    EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), global.Text());
    if (limits.user < 14) {
      std::string note = store::BeyondLimitNote("PELTRANO.001", 14, limits.user, 3);
      EXPECT_EQ(std::count(host.invocation->notes.begin(), host.invocation->notes.end(), note), 1);
    }
  }
}

}  // namespace
