// The run screen's status line, cell for cell.
#include "menu/run_screen.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "support/run_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::LogOf;
using testsupport::MessageLine;

// Only three background bits are kept, so background 9 comes out as 1: Attr(13, 9) is 13 + 16 =
// 29, and Attr(15, 9) equals Attr(15, 1), 31.
constexpr unsigned char Attr(int foreground, int background) {
  return static_cast<unsigned char>((foreground & 15) | ((background & 7) << 4));
}

TEST(RunScreen, TheScanStatusLineHasItsLabelsInTheirColours) {
  testsupport::FakeHost host;
  menu::ShowScanStatusLine(host);
  std::string expected = " Reading line number";
  // Each resize pads up to the column before the next bar: 27 characters put the first "|" in
  // column 28, and 59 put the second in column 60.
  expected.resize(27, ' ');
  expected += "| User ";
  expected.resize(59, ' ');
  expected += "| User file";
  expected.resize(79, ' ');
  EXPECT_EQ(host.ScreenText(23, 1, 79), expected);
  // Both ends of a span are inclusive, and the spans join without a gap from column 2 to 79.
  // Column 1 is left out, so its colour is not pinned here.
  struct Span {
    int from, to;
    unsigned char attribute;
  } spans[] = {{2, 20, Attr(13, 9)},  {21, 27, Attr(15, 1)}, {28, 28, Attr(15, 9)}, {29, 34, Attr(13, 9)},
               {35, 59, Attr(15, 1)}, {60, 60, Attr(15, 9)}, {61, 70, Attr(13, 9)}, {71, 79, Attr(15, 1)}};
  for (const auto& span : spans)
    for (int column = span.from; column <= span.to; ++column)
      EXPECT_EQ(host.AttrAt(23, column), span.attribute) << column;
  EXPECT_EQ(host.machine.console().Row(), 24);
  EXPECT_EQ(host.machine.console().Column(), 1);
}

TEST(RunScreen, TheLineCounterLooksAsIfWrittenWholeEveryTime) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  menu::LineNumberDisplay counter(host);
  // A failed ASSERT leaves only this lambda, so the loop goes on to later numbers. The printed
  // form includes its surrounding blanks, which must have the current colours too.
  auto check = [&](core::Number number) {
    std::string printed = core::PrintedNumber(number);
    ASSERT_EQ(host.ScreenText(23, 21, 20 + static_cast<int>(printed.size())), printed) << number;
    for (int column = 21; column < 21 + static_cast<int>(printed.size()); ++column)
      ASSERT_EQ(host.AttrAt(23, column), console.Attribute()) << number;
    ASSERT_EQ(console.Row(), 24);
    ASSERT_EQ(console.Column(), 1);
  };
  console.SetColors(13, 9);
  for (core::Number number = 1; number <= 100001; ++number) {
    // From 4999 to 5000 the digits all change but the blanks around them do not, so this catches a
    // counter that redraws only changed characters and leaves the blanks in the old colours.
    if (number == 5000) console.SetColors(14, 9);  // a caller line changed the console's colours
    // Each number is shown, since what one call must draw can depend on what the last left. Only a
    // sample is compared, including the steps from 9 to 10 and past five digits.
    counter.Show(number);
    if (number % 997 == 0 || number < 12 || number == 100000 || number == 100001 || number == 5000) check(number);
  }
  EXPECT_EQ(host.ScreenText(23, 21, 28), " 100001 ");  // beyond five digits, in full
}

TEST(RunScreen, CallerNamesGoOverTwentyFourBlanksAndStopAtTheStatusLinesEnd) {
  struct Case {
    std::string name;
    std::string cells;  // columns 35 to 80 afterwards
  } cases[] = {
      {"JOHN DOE", "JOHN DOE" + std::string(16, ' ') + std::string(22, '.')},
      {std::string(30, 'N'), std::string(30, 'N') + std::string(16, '.')},
      {std::string(200, 'N'), std::string(45, 'N') + "."},
      {"AB\bC", "AC" + std::string(22, ' ') + std::string(22, '.')},  // the console backs up over B
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    platform::Console& console = host.machine.console();
    console.SetColors(13, 9);
    console.Locate(23, 1);
    // The dots make untouched cells visible: a short name blanks columns 35 to 58 and leaves 22
    // dots in 59 to 80, while the 200-character name stops at 79 and leaves the dot in 80.
    console.Write(std::string(80, '.'));
    menu::ShowCallerName(host.machine.console(), c.name);
    EXPECT_EQ(host.ScreenText(23, 35, 80), c.cells);
    EXPECT_EQ(host.AttrAt(23, 35), Attr(14, 9));
    EXPECT_EQ(host.ScreenText(24), std::string(80, ' '));  // nothing wraps or scrolls
    EXPECT_EQ(console.Row(), 24);
  }
}

TEST(RunScreen, TheRunEndsWithTheThreeReportTextsOnTheStatusLine) {
  testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n");
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("A")})), 0);
  std::string expected = " Writing Conference Report ..Sorting ..Done!  See PELTRANO.RPT for statistics.";
  expected.resize(80, ' ');
  EXPECT_EQ(host.ScreenText(23), expected);
  for (int column = 2; column <= 78; ++column) EXPECT_EQ(host.AttrAt(23, column), Attr(13, 9)) << column;
  // The closing text is 78 characters long, so column 79 is the first cell past it and has the
  // same colours as the end of the scan's status line.
  EXPECT_EQ(host.AttrAt(23, 79), Attr(15, 1));
  EXPECT_EQ(host.machine.console().Row(), 24);
  EXPECT_EQ(host.machine.console().Column(), 1);
  EXPECT_EQ(host.LinesRead(), 2);
}

TEST(RunScreen, TheRunWindowShowsThePathsAndThePeriodOnTheBlueBackground) {
  testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n");
  ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE")})), 0);
  // Both divisions round down: the 22 characters of "Using CALLER for input" start at 41 - 11 =
  // 30, and the 29 of the period line at 41 - 14 = 27.
  auto centred = [](const std::string& text) { return (6 + 76) / 2 - static_cast<int>(text.size()) / 2; };
  struct Text {
    int row;
    std::string text;
  } texts[] = {{6, "Location of PCBoard.Dat = PCBOARD.DAT"},
               {10, "Using CALLER for input"},
               {12, "From 12-01-2026 To 12-22-2026"}};
  for (const auto& t : texts) {
    int column = centred(t.text);
    EXPECT_EQ(host.ScreenText(t.row, column, column + static_cast<int>(t.text.size()) - 1), t.text);
    EXPECT_EQ(host.AttrAt(t.row, column), 47);  // 15 on 2
  }
  EXPECT_EQ(host.ScreenText(8, 7, 74), std::string(68, ' '));
  EXPECT_EQ(host.ScreenText(4, 6, 26), "\xc9\xcd[ Peltrano v1.0 ]\xcd\xcd");
  EXPECT_EQ(host.CharAt(1, 1), ' ');
  // This value keeps all four background bits, 9 * 16 = 144. Attr(0, 9) would give 16, so it
  // cannot stand in here.
  EXPECT_EQ(host.AttrAt(1, 1), 144);  // ColourAttribute(0, 9)
  EXPECT_EQ(host.AttrAt(24, 80), 144);
  EXPECT_EQ(host.AttrAt(14, 8), 0);  // the window's shadow
}

}  // namespace
