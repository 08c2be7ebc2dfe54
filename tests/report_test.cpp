// PELTRANO.RPT and PELTRANO.CNF after a statistics run, byte for byte.
#include <gtest/gtest.h>

#include "support/run_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::RunHost;

// The expected report is joined the way the logs are, each line ended by CR LF, so a form feed
// given as an element becomes a line of its own.
std::string Lines(const std::vector<std::string>& lines) { return LogOf(lines); }

// The seven lines that open both reports. Both titles are 25 characters long, which is why one
// underline of 25 signs fits either. The end date is fixed to the day these runs take place, and
// the day count is handed in as text rather than worked out here, so a wrong count in the program
// can't be repeated in the expectation.
std::vector<std::string> Header(const std::string& title, const std::string& from, const std::string& days) {
  return {std::string(27, ' ') + title,
          std::string(27, ' ') + std::string(25, '='),
          " ",
          std::string(26, ' ') + "From " + from + " to 12-22-2026",
          std::string(28, ' ') + "Statistics over " + days + " days.",
          " ",
          std::string(78, '-')};
}

// Takes the left list by value and appends to that copy, so headers, bodies and whole reports can
// be chained in one expression without changing their parts.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A worked report: a start date 27 days back (5 days of November, 22 of
// December), a free position, a user who never called, counts carried
// over from earlier runs, one of them passing four places.
TEST(Report, AWorkedReportByteForByte) {
  // The free position "**" keeps its number: the report goes from 1 to 3, and the files of Ann and
  // Bob are PELTRANO.001 and PELTRANO.003.
  RunHost host("\"ANN LEE\",\"001\"\r\n\"**\",\"002\"\r\n\"BOB RAY\",\"003\"\r\n\"CY DEE\",\"004\"\r\n",
               "11-25-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  // One message short of 12345, so that a single new one shows a carried-over count in the form
  // for more than four places, with the percent sign.
  host.WriteFile("PELTRANO.001", "\"SALES\",\" 12344\"\r\n");
  host.WriteFile("PELTRANO.CNF", "\"SALES\",\" 12344\"\r\n\"TECH\",\" 4\"\r\n");
  // "Ann Lee" has to match ANN LEE, and "Tech" has to be added to TECH instead of opening a
  // conference of its own. Bob's call has no logoff line; the next caller line ends it. SOMEONE
  // ELSE is not among the users, so the last SALES message counts for nobody: SALES ends at 12345,
  // not 12346.
  ASSERT_EQ(
      host.Run(LogOf({kSeparatorLine, CallerLine("Ann Lee"), MessageLine("SALES"), MessageLine("Tech"),
                      MessageLine("MAIN"), kLogoffLine, kSeparatorLine, CallerLine("BOB RAY"), MessageLine("MAIN"),
                      MessageLine("TECH"), CallerLine("SOMEONE ELSE"), MessageLine("SALES")})),
      0);

  // Ann's total is 12345 + 1 + 1 = 12347. Her two conferences with one message each stay in the
  // order the log brought them. Cy Dee, without any, still gets a full entry: the list is empty,
  // so the blank lines around it meet. The total lines end in a space, which the comparison
  // includes.
  std::vector<std::string> userReport = Header("Peltrano v1.0 User Report", "11-25-2026", "27") +
                                        std::vector<std::string>{" 1 )  ANN LEE",
                                                                 " ",
                                                                 "      Messages left: %12345    Conf: SALES",
                                                                 "      Messages left:    1    Conf: TECH",
                                                                 "      Messages left:    1    Conf: MAIN",
                                                                 " ",
                                                                 "      User is active in 3 conferences.",
                                                                 "      Total messages left: 12347 ",
                                                                 " ",
                                                                 " ",
                                                                 " ",
                                                                 " 3 )  BOB RAY",
                                                                 " ",
                                                                 "      Messages left:    1    Conf: MAIN",
                                                                 "      Messages left:    1    Conf: TECH",
                                                                 " ",
                                                                 "      User is active in 2 conferences.",
                                                                 "      Total messages left: 2 ",
                                                                 " ",
                                                                 " ",
                                                                 " ",
                                                                 " 4 )  CY DEE",
                                                                 " ",
                                                                 " ",
                                                                 "      User is active in 0 conferences.",
                                                                 "      Total messages left: 0 ",
                                                                 " ",
                                                                 " ",
                                                                 " ",
                                                                 "\f"};
  // These counts come from PELTRANO.CNF, not from adding up the users: TECH is 4 + 2 = 6, and
  // 12345 + 6 + 2 = 12353. The users' totals give 12349, because no user file holds the 4 stored
  // earlier.
  std::vector<std::string> confReport = Header("Peltrano v1.0 Conf Report", "11-25-2026", "27") +
                                        std::vector<std::string>{"      Messages left: %12345    Conf: SALES",
                                                                 "      Messages left:    6    Conf: TECH",
                                                                 "      Messages left:    2    Conf: MAIN",
                                                                 " ",
                                                                 "      A total of 3 conferences are active",
                                                                 "      Total messages left in all conferences: 12353 ",
                                                                 " ",
                                                                 " ",
                                                                 " ",
                                                                 "\f"};
  EXPECT_EQ(host.ReadFile("PELTRANO.RPT"), Lines(userReport + confReport));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"SALES\",\" 12345\"\r\n\"TECH\",\" 6\"\r\n\"MAIN\",\" 2\"\r\n");
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"SALES\",\" 12345\"\r\n\"TECH\",\" 1\"\r\n\"MAIN\",\" 1\"\r\n");
  // Bob had no statistics file before, so the run creates it, with equal counts in log order.
  EXPECT_EQ(host.ReadFile("PELTRANO.003"), "\"MAIN\",\" 1\"\r\n\"TECH\",\" 1\"\r\n");
  EXPECT_FALSE(host.Exists("PELTRANO.004"));  // the report reads, it never writes a statistics file
}

TEST(Report, NoUsersAndNoConferencesGiveTheHeadersAndZeroTotals) {
  RunHost host("", "12-22-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  // The log must exist even when empty: a run that can't open CALLER ends with exit status 1.
  host.WriteFile("CALLER", "");
  ASSERT_EQ(host.Run(""), 0);
  // Without users the form feed follows the header directly, while the conference report keeps its
  // summary with zeros. A start date of today counts as 1 day.
  std::vector<std::string> expected = Header("Peltrano v1.0 User Report", "12-22-2026", "1") +
                                      std::vector<std::string>{"\f"} +
                                      Header("Peltrano v1.0 Conf Report", "12-22-2026", "1") +
                                      std::vector<std::string>{" ",
                                                               "      A total of 0 conferences are active",
                                                               "      Total messages left in all conferences: 0 ",
                                                               " ",
                                                               " ",
                                                               " ",
                                                               "\f"};
  EXPECT_EQ(host.ReadFile("PELTRANO.RPT"), Lines(expected));
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "");
}

TEST(Report, ConferencesAreListedAndStoredByCountWithTheGrandTotal) {
  RunHost host("\"ANN LEE\",\"001\"\r\n");
  // The largest count stands in the middle, and P and R tie, so the order has to change: Q becomes
  // 8 + 1 = 9 and moves ahead of P.
  host.WriteFile("PELTRANO.CNF", "\"P\",\" 4\"\r\n\"Q\",\" 8\"\r\n\"R\",\" 4\"\r\n");
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("Q")})), 0);
  std::string report = host.ReadFile("PELTRANO.RPT");
  // Cut off the user report first, since Ann's own entry lists Q too and a search of the whole
  // text could match there.
  std::string conferences = report.substr(report.find("Conf Report"));
  EXPECT_NE(conferences.find("left:    9    Conf: Q\r\n      Messages left:    4    Conf: P\r\n"
                             "      Messages left:    4    Conf: R\r\n"),
            std::string::npos);
  EXPECT_NE(conferences.find("Total messages left in all conferences: 17 \r\n"), std::string::npos);
  // The file is stored in the sorted order as well, not in the P, Q, R order it was read in.
  EXPECT_EQ(host.ReadFile("PELTRANO.CNF"), "\"Q\",\" 9\"\r\n\"P\",\" 4\"\r\n\"R\",\" 4\"\r\n");
  std::size_t formFeedLines = 0;
  // Moving on by one character, not by the length of the match, also finds a form feed line that
  // shares its leading CR LF with the one before.
  for (std::size_t at = report.find("\r\n\f\r\n"); at != std::string::npos; at = report.find("\r\n\f\r\n", at + 1))
    ++formFeedLines;
  EXPECT_EQ(formFeedLines, 2u);
  EXPECT_TRUE(report.ends_with("\r\n\f\r\n"));
}

}  // namespace
