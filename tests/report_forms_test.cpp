// The day count, the sort by count and the number forms of the reports.
#include <gtest/gtest.h>

#include "report/elapsed_days.h"
#include "report/report_lines.h"
#include "store/conference_table.h"

namespace {

TEST(ElapsedDays, CountsMonthsFromTheTableWithoutLeapYearsAndAtLeastOne) {
  struct Case {
    const char* start;
    const char* today;
    core::Number days;
  } cases[] = {
      {"01-20-1990", "03-05-1990", 44},   // (31 - 20) + 28 + 5
      {"11-25-1989", "02-03-1990", 70},   // through December: 5 + 31 + 31 + 3
      {"05-10-1989", "05-05-1990", 360},  // same month of a later year
      {"03-15-1990", "03-15-1990", 1},    // today
      {"03-16-1990", "03-15-1990", 1},    // later than today
      {"12-22-2027", "12-22-2026", 1},
      {"02-01-2024", "03-01-2024", 28},  // February is always 28 days
      {"12-22-2025", "12-22-2026", 365},
      {"12-31-1999", "01-01-2000", 1},  // the whole year counts, not its last two digits
      {"12-01-1999", "12-22-2026", 27 * 365 + 21},
  };
  for (const auto& c : cases)
    EXPECT_EQ(report::CountElapsedDays(c.start, c.today), c.days) << c.start << " " << c.today;
}

TEST(ElapsedDays, AStartMonthOutsideOneToTwelveGivesOneDay) {
  // Such a date (typed at the second prompt of the reset, or edited into
  // PELTRANO.DAT) names no month of the table: it counts like today.
  for (const char* start : {"13-01-2026", "00-10-2026", "-1-10-2026", "99-99-9999", "ab-cd-efgh", ""})
    EXPECT_EQ(report::CountElapsedDays(start, "12-22-2026"), 1) << start;
  // Month and day are read from their places, the separators are not.
  EXPECT_EQ(report::CountElapsedDays("12/01/2026", "12-22-2026"), 21);
}

store::ConferenceTable Table(const std::vector<std::pair<std::string, core::Number>>& entries) {
  store::ConferenceTable table(static_cast<int>(entries.size()));
  for (const auto& [label, count] : entries) table.Append({label, count, {}});
  return table;
}

std::string Order(const store::ConferenceTable& table) {
  std::string labels;
  for (const store::Conference& entry : table) labels += entry.label + std::to_string(entry.count);
  return labels;
}

TEST(SortByCount, LargerCountsFirstWithTiesWhereTheHalvingGapsLeaveThem) {
  struct Case {
    std::vector<std::pair<std::string, core::Number>> entries;
    std::string order;  // labels with their counts: they move together
  } cases[] = {
      {{}, ""},
      {{{"A", 1}}, "A1"},
      {{{"A", 3}, {"B", 10}, {"C", 7}}, "B10C7A3"},
      {{{"A", 4}, {"B", 9}, {"C", 4}}, "B9A4C4"},
      // A stable sort would give BDFACE: gap 3 swaps A with D and C with F.
      {{{"A", 1}, {"B", 2}, {"C", 1}, {"D", 2}, {"E", 1}, {"F", 2}}, "D2B2F2A1E1C1"},
      // A stable sort would give CABD: gap 2 swaps A with C, over B.
      {{{"A", 1}, {"B", 1}, {"C", 2}, {"D", 1}}, "C2B1A1D1"},
      {{{"A", 2}, {"B", 12}, {"C", 40000}, {"D", 0}}, "C40000B12A2D0"},
  };
  for (const auto& c : cases) {
    store::ConferenceTable table = Table(c.entries);
    table.SortByCount();
    EXPECT_EQ(Order(table), c.order);
  }
}

TEST(NumberForms, FourPlacesThenPercentAndTheNumberInFull) {
  struct Case {
    core::Number value;
    const char* text;
  } cases[] = {{0, "   0"},   {5, "   5"},    {9999, "9999"},    {12345, "%12345"},
               {-12, " -12"}, {-999, "-999"}, {-1000, "%-1000"}, {40000000000, "%40000000000"}};
  for (const auto& c : cases) EXPECT_EQ(report::FourPlaceNumber(c.value), c.text) << c.value;
  EXPECT_EQ(report::MessagesLine(12345, "MAIN"), "      Messages left: %12345    Conf: MAIN");
  EXPECT_EQ(report::MessagesLine(7, "MAIN").find("MAIN"), 35u);  // the label starts in column 36
}

}  // namespace
