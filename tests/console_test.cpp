/*
 * Checks the text console by writing through it and reading back the cells, attributes, cursor and
 * beep count from a fake host. Each test builds its own host, so no colours or cursor position
 * carry over.
 */
#include <gtest/gtest.h>

#include "support/fake_host.h"

namespace {

using platform::VideoBuffer;

TEST(Console, WritesAtTheCursorInTheCurrentColours) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  console.SetColors(14, 1);
  console.Locate(23, 2);
  console.Write("Yes");
  EXPECT_EQ(host.ScreenText(23, 2, 4), "Yes");
  // The background goes in the high four bits and the foreground in the low four: 1 and 14 give
  // 0x1E.
  EXPECT_EQ(host.AttrAt(23, 2), 0x1E);
  EXPECT_EQ(console.Column(), 5);
  // Foreground 16 to 31 blinks; background 9 shows as 1.
  console.SetColors(20, 9);
  console.Write("!");
  EXPECT_EQ(host.AttrAt(23, 5), 0x94);
}

TEST(Console, ControlCharactersMoveTheCursorOrBeep) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  console.Locate(5, 10);
  // The backspace only steps back to column 11, where c then overwrites b. The line feed keeps the
  // column: d leaves the cursor at column 2, so e lands there on row 6.
  console.Write("ab\bc\rd\ne\a");
  EXPECT_EQ(host.ScreenText(5, 1, 12), "d        ac ");
  EXPECT_EQ(host.ScreenText(6, 1, 3), " e ");
  EXPECT_EQ(console.Row(), 6);
  EXPECT_EQ(console.Column(), 3);
  EXPECT_EQ(host.bell->beeps, 1);
  console.Locate(7, 1);
  // At column 1 a backspace has nowhere to go and must not climb to the row above.
  console.Write("\b");
  EXPECT_EQ(console.Column(), 1);
  console.Write("\x11\x1b\x09");  // other control codes show as glyphs
  EXPECT_EQ(host.ScreenText(7, 1, 3), "\x11\x1b\x09");
}

TEST(Console, WritingPastTheLastColumnWrapsAndTheBottomRowScrolls) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  console.Locate(1, 1);
  console.Write("top row");
  console.Locate(25, 79);
  console.SetColors(15, 1);
  // x and y fill columns 79 and 80; z needs a new row, so the screen scrolls and xy moves up to
  // row 24.
  console.Write("xyz");
  // Row 1 scrolled away; the new bottom row is blank in the current colours.
  EXPECT_EQ(host.ScreenText(1, 1, 7), "       ");
  EXPECT_EQ(host.ScreenText(24, 79, 80), "xy");
  EXPECT_EQ(host.ScreenText(25, 1, 2), "z ");
  EXPECT_EQ(host.AttrAt(25, 2), 0x1F);
  EXPECT_EQ(console.Row(), 25);
  EXPECT_EQ(console.Column(), 2);
  console.WriteLine("");
  EXPECT_EQ(host.ScreenText(24, 1, 2), "z ");
  EXPECT_EQ(console.Row(), 25);
  EXPECT_EQ(console.Column(), 1);
}

TEST(Console, ClearScreenBlanksInTheCurrentColoursAndHomesTheCursor) {
  testsupport::FakeHost host;
  platform::Console& console = host.machine.console();
  console.Locate(10, 10);
  console.Write("text");
  console.SetColors(7, 4);
  console.ClearScreen();
  // Row 10, column 10 held the first letter of the text, so the samples cover a written cell as
  // well as the corners.
  for (int row : {1, 10, 25})
    for (int column : {1, 10, 80}) {
      EXPECT_EQ(host.machine.video().Get(row, column), VideoBuffer::MakeCell(' ', 0x47));
    }
  EXPECT_EQ(console.Row(), 1);
  EXPECT_EQ(console.Column(), 1);
}

}  // namespace
