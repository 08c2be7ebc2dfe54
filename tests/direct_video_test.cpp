#include "textui/direct_video.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_host.h"

namespace {

using platform::VideoBuffer;
using textui::Cell;

// A screen where every cell differs from its neighbours, so that a cell
// written or restored in the wrong place shows.
void FillDistinct(platform::Host& host) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      host.video().Set(row, column,
                       VideoBuffer::MakeCell(static_cast<unsigned char>(33 + (row * 80 + column) % 90),
                                             static_cast<unsigned char>((row * 7 + column) % 256)));
}

TEST(DirectVideo, EmptyTextLeavesTheScreenAlone) {
  testsupport::FakeHost host;
  FillDistinct(host);
  auto before = host.machine.video().Cells();
  textui::PrintAt(host, 5, 5, "", 31);
  textui::PrintCentredAt(host, 5, 1, 80, "", 31);
  EXPECT_EQ(host.machine.video().Cells(), before);
}

TEST(DirectVideo, PrintStoresEveryByteAsAGlyphWithoutMovingTheCursor) {
  testsupport::FakeHost host;
  host.machine.console().Locate(3, 4);
  textui::PrintAt(host, 10, 20, std::string("a\x11\r\n\x07z"), 0x4E);
  EXPECT_EQ(host.ScreenText(10, 20, 25), std::string("a\x11\r\n\x07z"));
  for (int column = 20; column <= 25; ++column) EXPECT_EQ(host.AttrAt(10, column), 0x4E);
  EXPECT_EQ(host.CharAt(10, 26), ' ');
  EXPECT_EQ(host.machine.console().Row(), 3);
  EXPECT_EQ(host.machine.console().Column(), 4);
  EXPECT_EQ(host.bell->beeps, 0);
  EXPECT_GT(host.display->changes, 0);
}

TEST(DirectVideo, CentringAddsTheColumnsAsEightBitValues) {
  struct Case {
    int left, right, length, start;
  } cases[] = {
      {1, 80, 3, 39},     // "Yes" across the screen: columns 39 to 41
      {10, 70, 2, 39},    // columns 39 and 40
      {10, 69, 4, 37},    // a centred title on a window at 10, width 60
      {10, 70, 4, 38},    // the same text with PrintCentredInWindow's right column
      {200, 100, 2, 21},  // 300 wraps to 44
  };
  for (const Case& c : cases)
    EXPECT_EQ(textui::CentredStart(c.left, c.right, c.length), c.start) << c.left << "-" << c.right;

  testsupport::FakeHost host;
  textui::PrintCentredAt(host, 2, 1, 80, "Yes", 7);
  EXPECT_EQ(host.ScreenText(2, 38, 42), " Yes ");
}

TEST(DirectVideo, AttributeChangesColoursOnly) {
  testsupport::FakeHost host;
  FillDistinct(host);
  auto before = host.machine.video().Cells();
  textui::PaintAttribute(host, 3, 5, 2, 4, 0x1F);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      Cell was = before[(row - 1) * 80 + column - 1];
      bool inside = row >= 3 && row <= 4 && column >= 5 && column <= 8;
      EXPECT_EQ(host.CharAt(row, column), VideoBuffer::CharacterOf(was));
      EXPECT_EQ(host.AttrAt(row, column), inside ? 0x1F : VideoBuffer::AttributeOf(was));
    }
}

TEST(DirectVideo, FillWritesTheRectangleAndNothingElse) {
  testsupport::FakeHost host;
  textui::FillArea(host, 2, 3, 2, 3, 177, 0x70);
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 6; ++column) {
      bool inside = row >= 2 && row <= 3 && column >= 3 && column <= 5;
      EXPECT_EQ(host.CharAt(row, column), inside ? 177 : ' ');
      EXPECT_EQ(host.AttrAt(row, column), inside ? 0x70 : 7);
    }
}

TEST(DirectVideo, SaveUsesTheCellLayoutAndRestoreBringsBackEveryCell) {
  testsupport::FakeHost host;
  FillDistinct(host);
  auto before = host.machine.video().Cells();
  std::vector<Cell> buffer(1 + 3 * 4 + 1, 0xBEEF);
  textui::SaveArea(host, 7, 77, 3, 4, buffer.data() + 1);
  // Low byte the character, high byte the attribute, top row first.
  EXPECT_EQ(buffer[1], host.machine.video().Get(7, 77));
  EXPECT_EQ(buffer[4], host.machine.video().Get(7, 80));
  EXPECT_EQ(buffer[5], host.machine.video().Get(8, 77));
  EXPECT_EQ(buffer[12], host.machine.video().Get(9, 80));
  EXPECT_EQ(buffer[0], 0xBEEF);
  EXPECT_EQ(buffer[13], 0xBEEF);
  textui::FillArea(host, 7, 77, 3, 4, 'X', 0x4F);
  textui::RestoreArea(host, 7, 77, 3, 4, buffer.data() + 1);
  EXPECT_EQ(host.machine.video().Cells(), before);
}

TEST(DirectVideo, TextPastColumnEightyGoesOnInTheNextRowAndStopsAtTheScreenEnd) {
  testsupport::FakeHost host;
  textui::PrintAt(host, 4, 79, "abcd", 7);
  EXPECT_EQ(host.ScreenText(4, 79, 80), "ab");
  EXPECT_EQ(host.ScreenText(5, 1, 2), "cd");
  textui::PrintAt(host, 25, 79, "xyz!", 7);  // the last two bytes have no cell
  EXPECT_EQ(host.ScreenText(25, 79, 80), "xy");
  EXPECT_EQ(host.ScreenText(1, 1, 2), "  ");
}

// Nothing is program-wide: two hosts side by side, and a drawing goes to
// the screen and the display of the one it is handed.
TEST(DirectVideo, DrawsOnTheHostItIsGivenAndNoOther) {
  testsupport::FakeHost one;
  testsupport::FakeHost other;
  auto untouched = other.machine.video().Cells();
  textui::PrintAt(one, 3, 4, "one", 0x1F);
  textui::FillArea(one, 10, 1, 2, 80, 177, 0x70);
  EXPECT_EQ(one.ScreenText(3, 4, 6), "one");
  EXPECT_EQ(one.display->changes, 2);
  EXPECT_EQ(other.machine.video().Cells(), untouched);
  EXPECT_EQ(other.display->changes, 0);
}

}  // namespace
