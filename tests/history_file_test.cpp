#include "store/history_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "stats/call_month.h"
#include "store/escaped_fields.h"
#include "store/position_file.h"
#include "support/results.h"

namespace {

using store::History;
using store::HistoryRow;

const std::string kHeader = "\"PELTRANO.HST\",\"2\"\r\n";

History Worked() {
  History history;
  history.PutLog({"/srv/bbs/node1/CALLER", 1520335, 0x9C3A17F0, 0x0B44D2E1, 202612, 0x1234, {2049, 77}, {0xAB}, {}});
  history.PutLog({"/srv/bbs/node2/CALLER", 0, 0, 1, 0, std::nullopt, {}, {}, "/srv/bbs/node1/CALLER"});
  history.Count(202612, "JOHN DOE", "FIDONET");
  history.Count(202611, "MARY SMITH", "RIME");
  history.Count(202612, "JOHN DOE", "FIDONET");
  history.Count(202612, "ANN LEE", "MAIN BOARD");
  return history;
}

TEST(HistoryFile, IsWrittenSortedByMonthUserAndConference) {
  EXPECT_EQ(store::FormatHistory(Worked()),
            kHeader +
                "\"LOG\",\"/srv/bbs/node1/CALLER\",\"1520335\",\"9C3A17F0-0B44D2E1\",\"2026-12\",\"00001234\",\"2049\","
                "\"77\",\"000000AB\",\"\"\r\n"
                "\"LOG\",\"/srv/bbs/node2/CALLER\",\"0\",\"00000000-00000001\",\"\",\"\",\"\",\"\",\"\",\"/srv/bbs/"
                "node1/CALLER\"\r\n"
                "\"MONTH\",\"2026-11\",\"MARY SMITH\",\"RIME\",\"1\"\r\n"
                "\"MONTH\",\"2026-12\",\"ANN LEE\",\"MAIN BOARD\",\"1\"\r\n"
                "\"MONTH\",\"2026-12\",\"JOHN DOE\",\"FIDONET\",\"2\"\r\n");
}

TEST(HistoryFile, AnyNameAndLabelSurvivesWritingAndReading) {
  History history = Worked();
  std::string awkward = std::string("A \"quoted\", 100% \r\n\x01\x7f\x82 name\x1a", 28);
  history.Count(199001, awkward, awkward);
  history.Count(207912, "", "");
  std::string text = store::FormatHistory(history);
  History read = testsupport::Ok(store::ParseHistory(text));
  EXPECT_EQ(read, history);
  EXPECT_EQ(store::FormatHistory(read), text);
  EXPECT_TRUE(read.keptLines().empty());
}

// What cannot be used is kept, as it was, after the rest, and never added
// to the history; the lines that can be used still are.
TEST(HistoryFile, LinesThatCannotBeUsedAreKeptAsTheyWere) {
  const std::vector<std::string> damaged = {
      "\"MONTH\",\"2026-13\",\"JOHN DOE\",\"RIME\",\"1\"",                     // no such month
      "\"MONTH\",\"26-12\",\"JOHN DOE\",\"RIME\",\"1\"",                       // not YYYY-MM
      "\"MONTH\",\"2026-12\",\"JOHN DOE\",\"RIME\",\"-1\"",                    // a count below zero
      "\"MONTH\",\"2026-12\",\"JOHN DOE\",\"RIME\",\"99999999999999999999\"",  // beyond any count
      "\"MONTH\",\"2026-12\",\"JOHN DOE\",\"RIME\"",                           // a field short
      "\"MONTH\",\"2026-11\",\"MARY SMITH\",\"RIME\",\"7\"",                   // a second line of the same row
      "\"LOG\",\"/srv/bbs/node1/CALLER\",\"5\",\"00000000-00000000\",\"\"",    // a second note of one log
      "\"LOG\",\"/x\",\"5\",\"0000000-000000000\",\"\"",                       // a fingerprint of the wrong form
      "\"WHAT\",\"1\"",
      "\"MONTH\",\"2026-12\",\"JOHN %ZZ\",\"RIME\",\"1\"",  // a broken escape
      "garbage \x01\x02",
      "",
  };
  std::string text = store::FormatHistory(Worked());
  for (const std::string& line : damaged) text += line + "\r\n";
  text += "\"MONTH\",\"1990-01\",\"PETER PAN\",\"RIME\",\"3\"\r\n";  // still read after them
  History read = testsupport::Ok(store::ParseHistory(text));
  EXPECT_EQ(read.keptLines(), damaged);
  EXPECT_EQ(read.firstKeptLine(), 7);
  EXPECT_EQ(read.Rows().front(), (HistoryRow{199001, "PETER PAN", "RIME", 3}));
  EXPECT_EQ(read.rowCount(), 4u);
  // Written back: the rows it uses, sorted, then the kept lines unchanged.
  std::string again = store::FormatHistory(read);
  EXPECT_NE(again.find("\"RIME\",\"3\"\r\n\"MONTH\",\"2026-11\""), std::string::npos);
  EXPECT_TRUE(again.ends_with(
      "\"WHAT\",\"1\"\r\n\"MONTH\",\"2026-12\",\"JOHN %ZZ\",\"RIME\",\"1\"\r\ngarbage \x01\x02\r\n\r\n"));
}

TEST(HistoryFile, AFileThatIsNoHistoryIsNotReadAtAll) {
  // Beyond the bounds of what is kept in memory: a line too long, or more
  // lines that cannot be used than the history keeps.
  std::string tooMuchKept = kHeader;
  while (tooMuchKept.size() <= History::kMaxKeptBytes) tooMuchKept += std::string(60000, 'x') + "\r\n";
  // More names than it holds, in number or in bytes.
  std::string tooManyNames = kHeader;
  for (std::size_t row = 0; 2 * row <= History::kMaxNames; ++row)
    tooManyNames += "\"MONTH\",\"2026-12\",\"U" + std::to_string(row) + "\",\"C" + std::to_string(row) + "\",\"1\"\r\n";
  std::string tooLongNames = kHeader;
  for (std::size_t row = 0; row * 60000 <= History::kMaxNameBytes; ++row)
    tooLongNames += "\"MONTH\",\"2026-12\",\"" + std::to_string(row) + std::string(60000, 'N') + "\",\"C\",\"1\"\r\n";
  for (const std::string& text :
       {std::string(""), std::string("\"PELTRANO.POS\",\"1\"\r\n"), std::string("\"PELTRANO.HST\",\"3\"\r\n"),
        std::string("MONTH,2026-12\r\n"), kHeader + std::string(store::kMaxOwnLineBytes + 1, 'x') + "\r\n", tooMuchKept,
        tooManyNames, tooLongNames}) {
    core::Result<History> read = store::ParseHistory(text);
    EXPECT_FALSE(read.ok()) << text.substr(0, 40);
    EXPECT_FALSE(testsupport::ReasonOf(read).empty()) << text.substr(0, 40);
  }
}

TEST(HistoryFile, AFullHistoryTakesNoNewRowButCountsOnInTheOnesItHolds) {
  History history;
  for (std::size_t row = 0; row < History::kMaxRows; ++row)
    ASSERT_TRUE(history.Count(static_cast<store::Month>(200001 + row % 12), "U" + std::to_string(row / 12), "C"));
  EXPECT_FALSE(history.Count(202612, "NEW", "C"));
  EXPECT_FALSE(history.Count(200001, "U0", "NEW"));
  EXPECT_TRUE(history.Count(200001, "U0", "C"));
  EXPECT_EQ(history.rowCount(), History::kMaxRows);
  // Read back, a row beyond the limit is kept as a line, not lost.
  std::string text = store::FormatHistory(history) + "\"MONTH\",\"2026-12\",\"NEW\",\"C\",\"1\"\r\n";
  History read = testsupport::Ok(store::ParseHistory(text));
  EXPECT_EQ(read.keptLines(), std::vector<std::string>{"\"MONTH\",\"2026-12\",\"NEW\",\"C\",\"1\""});
}

// Rows in any order, many more than are taken in at once, a second line
// of one among them: read and written back as the same rows in order, the
// second line kept; counted on, a row read and a new one each take their
// message once.
TEST(HistoryFile, ManyRowsInAnyOrderAreReadAndCountedAsInOrder) {
  std::vector<std::string> rows;
  for (int month : {202610, 202611, 202612})
    for (int user = 10; user < 70; ++user)
      for (int conference = 10; conference < 70; ++conference)
        rows.push_back("\"MONTH\",\"" + store::MonthText(month) + "\",\"U" + std::to_string(user) + "\",\"C" +
                       std::to_string(conference) + "\",\"" + std::to_string(user * conference) + "\"\r\n");
  std::string inOrder = kHeader;
  for (const std::string& row : rows) inOrder += row;
  std::vector<std::string> shuffled = rows;
  std::mt19937 random(33);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::string text = kHeader;
  for (const std::string& row : shuffled) text += row;
  text += rows[5000];  // a second line of a row read before it
  History read = testsupport::Ok(store::ParseHistory(text));
  EXPECT_EQ(read.rowCount(), rows.size());
  EXPECT_EQ(read.keptLines(), std::vector<std::string>{rows[5000].substr(0, rows[5000].size() - 2)});
  EXPECT_EQ(store::FormatHistory(read), inOrder + rows[5000]);
  for (int call = 0; call < 3; ++call) {
    EXPECT_TRUE(read.Count(202611, "U33", "C44"));
    EXPECT_TRUE(read.Count(202612, "U99", "C44"));
  }
  std::vector<HistoryRow> counted = read.Rows();
  EXPECT_EQ(counted.size(), rows.size() + 1);
  EXPECT_NE(std::find(counted.begin(), counted.end(), HistoryRow{202611, "U33", "C44", 33 * 44 + 3}), counted.end());
  EXPECT_EQ(counted.back(), (HistoryRow{202612, "U99", "C44", 3}));
  // Taken out for its last use: the same rows, and none left in it.
  std::vector<HistoryRow> taken = read.TakeRows().ToVector();
  EXPECT_EQ(taken, counted);
  EXPECT_EQ(read.rowCount(), 0u);
}

// The writer makes each name's field once for many rows, up to a bound:
// many long names that need escaping, in rows of two months and two users,
// come out each row as it would alone, in order.
TEST(HistoryFile, RowsOfManyLongNamesAreWrittenEachInFull) {
  History history;
  std::vector<std::string> conferences;
  for (int number = 0; number < 6000; ++number) {
    char name[64];
    std::snprintf(name, sizeof name, "CONF %05d \"100%%\" OF THE BOARD'S LONGEST LABELS", number);
    conferences.push_back(name);
  }
  std::string expected = kHeader;
  for (int month : {202611, 202612})
    for (const char* user : {"A \"QUOTED\" USER", "ZED"})
      for (const std::string& conference : conferences) {
        ASSERT_TRUE(history.Count(month, user, conference, month - 202600));
        expected += "\"MONTH\"," + store::EscapedField(store::MonthText(month)) + "," + store::EscapedField(user) +
                    "," + store::EscapedField(conference) + ",\"" + std::to_string(month - 202600) + "\"\r\n";
      }
  EXPECT_EQ(store::FormatHistory(history), expected);
}

TEST(HistoryFile, CountsStopAtTheLargestNumber) {
  History history;
  history.Count(202612, "A", "B", 9223372036854775807);
  history.Count(202612, "A", "B");
  EXPECT_EQ(history.Rows().front().messages, 9223372036854775807);
}

// A history of more logs than it notes: the first 100 are used, the next
// is kept as a line that cannot be used.
TEST(HistoryFile, ANoteBeyondTheHundredthLogIsKeptAsALine) {
  std::string text = kHeader;
  for (std::size_t log = 1; log <= History::kMaxLogs + 1; ++log)
    text += "\"LOG\",\"/node" + std::to_string(log) + "/CALLER\",\"5\",\"00000000-00000000\",\"\"\r\n";
  History read = testsupport::Ok(store::ParseHistory(text));
  EXPECT_EQ(read.logs().size(), History::kMaxLogs);
  EXPECT_EQ(read.logs().back().path, "/node100/CALLER");
  EXPECT_EQ(read.keptLines(), std::vector<std::string>{"\"LOG\",\"/node101/CALLER\",\"5\",\"00000000-00000000\",\"\""});
  EXPECT_EQ(read.firstKeptLine(), 102);
}

TEST(CallMonth, TheDateThatBeginsTheCallerLineInTheWindowOfTheBbsEra) {
  struct Case {
    const char* line;
    store::Month month;  // 0: no readable date
  } cases[] = {
      {"12-20-26 (08:14) JOHN DOE (SPRINGFIELD, IL)  Node 1", 202612},
      {"01-02-80 (08:14) JOHN DOE (X)", 198001},
      {"06-30-99 (08:14) JOHN DOE (X)", 199906},
      {"01-01-00 (08:14) JOHN DOE (X)", 200001},
      {"12-31-79 (08:14) JOHN DOE (X)", 207912},
      {"12-20-2026 (08:14) JOHN DOE (X)", 202612},
      {"02-29-96 (08:14) A (X)", 199602},
      {"02-29-00 (08:14) A (X)", 200002},  // 2000 was a leap year
      {"02-29-2100 (08:14) A (X)", 0},
      {"02-29-97 (08:14) A (X)", 0},
      {"13-01-26 (08:14) A (X)", 0},
      {"00-10-26 (08:14) A (X)", 0},
      {"04-31-26 (08:14) A (X)", 0},
      {"12-00-26 (08:14) A (X)", 0},
      {"12-2O-26 (08:14) A (X)", 0},
      {"12/20/26 (08:14) A (X)", 0},
      {"12-20-261 (08:14) A (X)", 0},
      {"12-20-26", 202612},
      {"12-20-2", 0},
      {" 12-20-26 (08:14) A (X)", 0},
      {"(08:14) JOHN DOE (X)", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::CallMonth(c.line).value_or(0), c.month) << c.line;
}

}  // namespace
