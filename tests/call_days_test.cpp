// A call's date is read once for the run of caller lines that begin with
// the same bytes: the day is the one DayOfCall reads from each line.
#include <gtest/gtest.h>

#include <string>

#include "stats/call_month.h"

namespace {

TEST(CallDays, GiveTheDayOfEachLineInTurn) {
  // In this order: the same date again, a new one, one that differs from
  // the one before only in its eleventh byte or only in its length, short
  // lines, dates that cannot be read after ones that can.
  const char* lines[] = {
      "12-20-26 (08:14) ANN",
      "12-20-26 (09:00) BOB",
      "12-21-26 (00:01) ANN",
      "12-21-2026 08:14 ANN",
      "12-21-20261",
      "12-21-2026 ",
      "12-21-2026",
      "12-21-26",
      "12-21-26 ",
      "12-21-26 (",
      "12-21-26 (",
      "02-30-26 (08:14) ANN",
      "12-2O-26 (08:14) ANN",
      "12-21-26 (08:14) ANN",
      "13-01-26 (08:14) ANN",
      "",
      "12-21-26 (08:14) ANN",
      "12-21-261 (8:14) ANN",
      "12-21-26\t(08:14) ANN",
      "02-29-2000 08:14 ANN",
      "02-29-00 (08:14) ANN",
      "02-29-1900 08:14 ANN",
  };
  stats::CallDays days;
  for (const char* line : lines) EXPECT_EQ(days.Of(line), stats::DayOfCall(line)) << line;
  // Bytes past the date's own do not stand for a new day, and a date read
  // from a line with a zero byte stays apart from a shorter line.
  EXPECT_EQ(days.Of(std::string("12-21-26 \0ANN", 13)), std::optional<stats::CallDay>(20261221));
  EXPECT_EQ(days.Of(std::string("12-21-26\0\0\0", 11)), std::nullopt);
  EXPECT_EQ(days.Of("12-21-26"), std::optional<stats::CallDay>(20261221));
}

}  // namespace
