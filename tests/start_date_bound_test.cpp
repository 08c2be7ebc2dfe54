// The start date bounds what a statistics run counts: a monitored call
// counts only when its caller line is dated on or after it. The history of
// months keeps every call.
#include "stats/start_date_bound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.h"
#include "support/run_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::RunHost;

// A caller line of another date, the name in its column whatever the
// form of the date.
std::string CallOn(const std::string& date, const std::string& name) {
  return date + (date.size() == 10 ? " 08:14 " : " (08:14) ") + name + " (SPRINGFIELD, IL)  Node 1";
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StartDateBound, ACallCountsFromTheStartDateOnInEitherFormAcrossTheYearWindow) {
  struct Case {
    const char* startDate;
    const char* date;  // that begins the caller line
    bool counts;
  } cases[] = {
      {"12-10-2026", "12-09-26", false},
      {"12-10-2026", "12-10-26", true},
      {"12-10-2026", "12-11-26", true},
      {"12-10-2026", "12-09-2026", false},
      {"12-10-2026", "12-10-2026", true},
      {"12-10-2026", "01-01-27", true},
      {"01-01-2000", "12-31-99", false},  // 99 is 1999
      {"01-01-2000", "01-01-00", true},   // 00 is 2000
      {"01-01-2000", "01-01-80", false},  // 80 is 1980
      {"01-01-2000", "12-31-79", true},   // 79 is 2079
      {"12-31-1999", "12-31-99", true},
      {"12-31-1999", "12-30-1999", false},
      {"06-15-2079", "06-14-79", false},
      {"06-15-2079", "06-15-79", true},
      {"06-15-1980", "06-14-80", false},
      {"06-15-1980", "06-15-80", true},
      {"01-04-27", "01-03-2027", false},  // a start date of two-digit year, as a hand may write it
      {"01-04-27", "01-04-27", true},
      // A call whose date cannot be read is counted.
      {"12-10-2026", "02-30-26", true},
      {"12-10-2026", "12-2O-26", true},
      {"12-10-2026", "        ", true},
      // A start date that cannot be read bounds nothing.
      {"13-45-2026", "01-01-80", true},
      {"", "01-01-80", true},
      {"12-10-2026x", "01-01-80", true},
  };
  for (const Case& c : cases) {
    stats::StartDateBound bound(c.startDate);
    EXPECT_EQ(bound.Counts(CallOn(c.date, "ANN LEE")), c.counts) << c.startDate << " / " << c.date;
  }
}

const std::string kAnnAndBob = "\"ANN LEE\",\"001\"\r\n\"BOB RAY\",\"002\"\r\n";

// Calls before, on and after the start date 12-10-2026, and one undated.
const std::string kLog = LogOf({CallOn("12-09-26", "ANN LEE"), MessageLine("A"), MessageLine("B"), kLogoffLine,
                                CallOn("11-30-2026", "BOB RAY"), MessageLine("A"), CallOn("12-10-26", "ANN LEE"),
                                MessageLine("A"), kLogoffLine, CallOn("12-20-2026", "BOB RAY"), MessageLine("C"),
                                CallOn("XX-XX-XX", "ANN LEE"), MessageLine("D"), kLogoffLine});

TEST(StatisticsRun, CallsDatedBeforeTheStartDateArePassedOverSaidOnceAndKeptInTheHistory) {
  RunHost host(kAnnAndBob, "12-10-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  ASSERT_EQ(host.Run(kLog), 0);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"A\",\" 1\"\r\n\"D\",\" 1\"\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.002"), "\"C\",\" 1\"\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"A\",\" 1\"\r\n\"C\",\" 1\"\r\n\"D\",\" 1\"\r\n");
  // (The undated call's messages go to the run's month in the history,
  // which says so too.)
  EXPECT_TRUE(Holds(host.outcome.ErrorLines(),
                    "Peltrano: 2 calls of monitored users with 3 messages, dated before the start date 12-10-2026, "
                    "passed over (the first dated 12-09-26); the history keeps them."));
  // The history is not bounded: the calls passed over are in its months.
  const std::string history = host.ReadFile("PELTRANO.HST");
  EXPECT_NE(history.find("\"MONTH\",\"2026-12\",\"ANN LEE\",\"A\",\"2\""), std::string::npos) << history;
  EXPECT_NE(history.find("\"MONTH\",\"2026-12\",\"ANN LEE\",\"B\",\"1\""), std::string::npos) << history;
  EXPECT_NE(history.find("\"MONTH\",\"2026-11\",\"BOB RAY\",\"A\",\"1\""), std::string::npos) << history;
}

TEST(StatisticsRun, ACallPassedOverGivesAUserWithoutStatisticsNoFile) {
  RunHost host(kAnnAndBob, "12-10-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  ASSERT_EQ(host.Run(LogOf({CallOn("12-09-26", "BOB RAY"), MessageLine("A"), CallOn("12-10-26", "ANN LEE")})), 0);
  EXPECT_FALSE(host.Exists("PELTRANO.002"));
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "");
  EXPECT_EQ(host.outcome.ErrorLines(),
            std::vector<std::string>{"Peltrano: 1 call of monitored users with 1 message, dated before the start "
                                     "date 12-10-2026, passed over (the first dated 12-09-26); the history keeps "
                                     "them."});
}

// /S sets today's date as the start date: the calls of the days before it
// are no longer counted, in the same run and after.
TEST(StatisticsRun, AResetByTheCommandLineBoundsTheRunThatFollowsIt) {
  RunHost host(kAnnAndBob);
  host.clock->today = "12-11-2026";
  host.WriteFile("CALLER", kLog);
  ASSERT_EQ(app::RunProgram({"/F=PCBOARD.DAT", "/S"}, *host.invocation).exitStatus, 0);
  EXPECT_EQ(host.ReadFile("PELTRANO.DAT").substr(0, 12), "12-11-2026\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"D\",\" 1\"\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.002"), "\"C\",\" 1\"\r\n");
}

TEST(StatisticsRun, AResetInTheMenuBoundsTheRunItExecutes) {
  menutest::MenuSession menu({"ANN LEE", "BOB RAY"});
  menu.host.WriteFile("CALLER", kLog);
  menu.host.WriteFile("PCBOARD.DAT", testsupport::PcboardDat({{30, "CALLER"}}));
  menu.Choose(7);
  menu.Type("\r12-20-2026\r");
  menu.Extended(menutest::kUp);  // "Execute this program now"
  menu.Type(menutest::kEnter);
  ASSERT_EQ(menu.Run(), 0);
  EXPECT_EQ(menu.SavedStartDate(), "12-20-2026");
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.001"), "\"D\",\" 1\"\r\n");
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.002"), "\"C\",\" 1\"\r\n");
}

}  // namespace

namespace {

TEST(BackwardsPeriod, IsSaidOnlyWhenTodayIsBeforeTheStartDate) {
  struct Case {
    const char* startDate;
    const char* today;
    bool said;
  } cases[] = {
      {"01-04-2027", "12-25-2026", true},  {"01-04-2027", "01-03-2027", true},
      {"01-04-2027", "01-04-2027", false}, {"01-04-2027", "01-05-2027", false},
      {"01-01-2000", "12-31-1999", true},  {"13-45-2027", "12-25-2026", false},  // no date: nothing to compare
      {"", "12-25-2026", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stats::BackwardsPeriodNote(c.startDate, c.today).has_value(), c.said) << c.startDate << " " << c.today;
}

// The clock set back after /S: the run says so, and its report shows the
// period as it stands.
TEST(StatisticsRun, APeriodThatRunsBackwardsIsSaidAndReportedAsItStands) {
  RunHost host(kAnnAndBob, "01-04-2027\r\n 0 \r\n 0 \r\n 0 \r\n");
  host.clock->today = "12-25-2026";
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("A")})), 0);
  EXPECT_TRUE(Holds(host.outcome.ErrorLines(),
                    "Peltrano: the period runs backwards: today, 12-25-2026, is before the start date 01-04-2027 "
                    "(was the clock set back?); the report shows it as it stands."));
  const std::string report = host.ReadFile("PELTRANO.RPT");
  EXPECT_NE(report.find("From 01-04-2027 to 12-25-2026\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Statistics over 1 days.\r\n"), std::string::npos) << report;
}

}  // namespace
