/*
 * Checks what the status line leaves on screen row 23 of a fake host, whose cells can be read back
 * as characters and attributes. Each test draws through the host's console, then checks the text,
 * the colours cell by cell and the place of the cursor, because later console output goes on from
 * there.
 */
#include "textui/status_line.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "support/fake_host.h"

namespace {

// A cell's attribute is the foreground plus 16 times the background, so white (15) on blue (1) is
// 31.
constexpr unsigned char kWhiteOnBlue = 15 + 16 * 1;

TEST(StatusLine, ClearBlanksColumnsTwoToSeventyNineInWhiteOnBlue) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  // The row is first filled with x in colour 7 on 0, so that columns 1 and 80 show whether the
  // clear went past its own columns.
  console.SetColors(7, 0);
  console.Locate(23, 1);
  console.Write(std::string(80, 'x'));
  textui::ClearStatusLine(host.machine.console());
  EXPECT_EQ(host.ScreenText(23), "x" + std::string(78, ' ') + "x");
  for (int column = 2; column <= 79; ++column) ASSERT_EQ(host.AttrAt(23, column), kWhiteOnBlue) << column;
  EXPECT_EQ(host.AttrAt(23, 1), 7);
  EXPECT_EQ(host.AttrAt(23, 80), 7);
  EXPECT_EQ(console.Row(), 23);
  EXPECT_EQ(console.Column(), 80);
  EXPECT_EQ(console.Foreground(), 15);
  EXPECT_EQ(console.Background(), 1);
}

TEST(StatusLine, ShowsThePathsAndTheUserCountAtTheirPlaces) {
  testsupport::FakeHost host;
  textui::ShowStatusInfo(host.machine.console(), "C:\\PCB\\PCBOARD.DAT", "C:\\PCB\\CALLER", 12);
  std::string expected = " | C:\\PCB\\PCBOARD.DAT";
  // Padding to 39 characters puts the next bar in column 40, and padding to 69 puts the last one
  // in column 70.
  expected.resize(39, ' ');
  expected += "| C:\\PCB\\CALLER";
  expected.resize(69, ' ');
  expected += "|  12 ";
  expected.resize(80, ' ');
  EXPECT_EQ(host.ScreenText(23), expected);
  for (int column = 2; column <= 79; ++column) ASSERT_EQ(host.AttrAt(23, column), kWhiteOnBlue) << column;
  EXPECT_EQ(host.machine.console().Row(), 24);
  EXPECT_EQ(host.machine.console().Column(), 1);
}

// Each step goes on where the one before ended, in the writer's colours,
// whatever was drawn between them and wherever that left the cursor; the
// last step ends the line as the console does.
TEST(StatusLine, AWriterPutsEachStepAfterTheOneBeforeInItsColours) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  textui::ClearStatusLine(console);
  textui::StatusLineWriter steps(console, 3, {14, 1});
  steps.Write("Deleting User ..");
  // The colours and the cursor are moved away on purpose: "Done!" lands right only if the writer
  // keeps its own column and colours.
  console.SetColors(7, 0);
  console.Locate(5, 40);
  console.Write("elsewhere");
  steps.WriteLine("Done!");
  // The first step is 16 characters long and fills columns 3 to 18, "Done!" fills 19 to 23, and so
  // the writer stands at column 24.
  std::string expected = "  Deleting User ..Done!";
  expected.resize(79, ' ');
  EXPECT_EQ(host.ScreenText(23, 1, 79), expected);
  for (int column = 3; column <= 23; ++column) ASSERT_EQ(host.AttrAt(23, column), 14 + 16 * 1) << column;
  EXPECT_EQ(host.AttrAt(23, 24), kWhiteOnBlue);
  EXPECT_EQ(steps.Column(), 24);
  EXPECT_EQ(console.Row(), 24);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_EQ(console.Foreground(), 14);
  EXPECT_EQ(console.Background(), 1);
}

}  // namespace
