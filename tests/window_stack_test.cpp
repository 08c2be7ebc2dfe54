#include "textui/window_stack.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/error_trap.h"
#include "support/fake_host.h"
#include "textui/direct_video.h"
#include "textui/window_state.h"

namespace {

using platform::VideoBuffer;
using textui::Cell;
using textui::Shadow;
using Screen = testsupport::RecordingDisplay::Screen;

struct WindowStackTest : ::testing::Test {
  testsupport::FakeHost host;
  WindowStackTest() { textui::CreateWindowStack(host.windows, host); }

  // A patterned background: every cell differs from its neighbours.
  void FillDistinct() {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        host.machine.video().Set(row, column,
                                 VideoBuffer::MakeCell(static_cast<unsigned char>(33 + (row + column * 3) % 90),
                                                       static_cast<unsigned char>((row * 13 + column) % 256)));
  }
};

unsigned char CharIn(const Screen& screen, int row, int column) {
  return VideoBuffer::CharacterOf(screen[(row - 1) * 80 + column - 1]);
}

// Where a screen shows a double-line box: (top, left, height, width) found
// from its top-left corner and the bottom-right corner below and right of it.
std::tuple<int, int, int, int> DoubleBoxOn(const Screen& screen) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (CharIn(screen, row, column) == 201) {
        int right = column;
        while (right < 80 && CharIn(screen, row, right + 1) == 205) ++right;
        int bottom = row;
        while (bottom < 25 && CharIn(screen, bottom + 1, column) == 186) ++bottom;
        return {row, column, bottom + 1 - row + 1, right + 1 - column + 1};
      }
  return {0, 0, 0, 0};
}

TEST(Colours, ColattrAddsBlinkForForegroundsAboveFifteen) {
  struct Case {
    int foreground, background, attribute;
  } cases[] = {{15, 2, 47}, {15, 1, 31}, {0, 7, 112}, {0, 9, 144}, {20, 1, 148}, {13, 9, 157}};
  for (const Case& c : cases)
    EXPECT_EQ(textui::ColourAttribute(c.foreground, c.background), c.attribute)
        << c.foreground << " on " << c.background;
}

TEST_F(WindowStackTest, ClosingWithNoWindowOpenSaysSoOnTheConsole) {
  host.machine.console().Locate(5, 3);
  auto before = host.machine.video().Cells();
  textui::CloseWindow(host.windows);
  EXPECT_EQ(host.ScreenText(5, 3, 21), "NO WINDOW TO REMOVE");
  EXPECT_EQ(host.machine.console().Row(), 6);
  EXPECT_EQ(host.machine.console().Column(), 1);
  EXPECT_EQ(host.windows.depth, 0);
  auto after = host.machine.video().Cells();
  for (int i = 0; i < 80 * 25; ++i) {
    if (i / 80 != 4) {
      EXPECT_EQ(after[i], before[i]);
    }
  }
}

TEST_F(WindowStackTest, RightShadowLiesTwoColumnsRightAndOneRowBelow) {
  FillDistinct();
  auto before = host.machine.video().Cells();
  textui::OpenWindow(
      host.windows,
      {.top = 4, .left = 10, .height = 10, .width = 60, .attr = 47, .frame = 2, .shadow = Shadow::kRight});
  const textui::WindowStack& w = host.windows;
  EXPECT_EQ(w.depth, 1);
  for (int row = 4; row <= 14; ++row)
    for (int column = 10; column <= 73; ++column) {
      bool window = row <= 13 && column <= 69;
      bool shadow =
          (row >= 5 && row <= 13 && column >= 70 && column <= 71) || (row == 14 && column >= 12 && column <= 71);
      Cell cell = host.machine.video().Get(row, column);
      if (shadow) {
        EXPECT_EQ(cell, VideoBuffer::MakeCell(' ', 0)) << row << "," << column;
      } else if (!window) {
        EXPECT_EQ(cell, before[(row - 1) * 80 + column - 1]) << row << "," << column;
      } else {
        EXPECT_EQ(VideoBuffer::AttributeOf(cell), 47);
      }
    }
}

TEST_F(WindowStackTest, LeftShadowLiesTwoColumnsLeftAndOneRowBelow) {
  FillDistinct();
  auto before = host.machine.video().Cells();
  textui::OpenWindow(host.windows,
                     {.top = 5, .left = 20, .height = 5, .width = 10, .attr = 31, .frame = 1, .shadow = Shadow::kLeft});
  for (int row = 5; row <= 10; ++row)
    for (int column = 18; column <= 29; ++column) {
      bool window = row <= 9 && column >= 20;
      bool shadow = (row >= 6 && row <= 9 && column <= 19) || (row == 10 && column <= 27);
      Cell cell = host.machine.video().Get(row, column);
      if (shadow) {
        EXPECT_EQ(cell, VideoBuffer::MakeCell(' ', 0)) << row << "," << column;
      } else if (!window) {
        EXPECT_EQ(cell, before[(row - 1) * 80 + column - 1]) << row << "," << column;
      }
    }
}

TEST_F(WindowStackTest, WindowsClosedInReverseOrderRestoreEveryCell) {
  FillDistinct();
  auto before = host.machine.video().Cells();
  textui::OpenWindow(host.windows, {.top = 4,
                                    .left = 10,
                                    .height = 10,
                                    .width = 60,
                                    .attr = 47,
                                    .frame = 2,
                                    .shadow = Shadow::kRight,
                                    .grow = true});
  auto withFirst = host.machine.video().Cells();
  // Overlaps the first and its shadow.
  textui::OpenWindow(
      host.windows,
      {.top = 8, .left = 3, .height = 12, .width = 40, .attr = 31, .frame = 5, .shadow = Shadow::kLeft, .grow = true});
  textui::PrintInWindow(host.windows, 1, 1, "written inside");
  textui::CloseWindow(host.windows);
  EXPECT_EQ(host.machine.video().Cells(), withFirst);
  textui::OpenWindow(host.windows, {.top = 2, .left = 50, .height = 20, .width = 29, .attr = 0x1E, .frame = 0});
  textui::CloseWindow(host.windows);
  textui::CloseWindow(host.windows);
  EXPECT_EQ(host.machine.video().Cells(), before);
  EXPECT_EQ(host.windows.depth, 0);
}

TEST_F(WindowStackTest, GrowingWindowDrawsEachFrameAsACompleteBox) {
  struct Case {
    int top, left, height, width;
    std::vector<std::tuple<int, int, int, int>> frames;
  } cases[] = {
      // (8, 36, 2, 8) is computed first but too small to draw.
      {4,
       10,
       10,
       60,
       {{7, 32, 4, 16},
        {6, 28, 6, 24},
        {5, 24, 8, 32},
        {4, 20, 10, 40},
        {4, 16, 10, 48},
        {4, 12, 10, 56},
        {4, 10, 10, 60}}},
      {16, 25, 4, 30, {{16, 32, 4, 16}, {16, 28, 4, 24}, {16, 25, 4, 30}}},
  };
  for (const Case& c : cases) {
    testsupport::FakeHost fresh;
    textui::CreateWindowStack(host.windows, fresh);
    fresh.display->snapshots = true;
    textui::OpenWindow(
        host.windows,
        {.top = c.top, .left = c.left, .height = c.height, .width = c.width, .attr = 47, .frame = 2, .grow = true});
    // One announcement per drawn frame; no shadow was asked for.
    ASSERT_EQ(fresh.display->changedScreens.size(), c.frames.size()) << c.top;
    for (std::size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(DoubleBoxOn(fresh.display->changedScreens[i]), c.frames[i]) << c.top << " frame " << i;
  }
}

TEST_F(WindowStackTest, FrameStylesUseTheirCharacters) {
  struct Case {
    int style;
    std::vector<unsigned char> characters;  // TL, top, TR, left, right, BL, bottom, BR
  } cases[] = {
      {1, {218, 196, 191, 179, 179, 192, 196, 217}}, {2, {201, 205, 187, 186, 186, 200, 205, 188}},
      {3, {214, 196, 183, 186, 186, 211, 196, 189}}, {4, {213, 205, 184, 179, 179, 212, 205, 190}},
      {5, {17, 205, 187, 186, 186, 200, 205, 188}},
  };
  for (const Case& c : cases) {
    textui::FillArea(host, 1, 1, 25, 80, '.', 7);
    textui::DrawBox(host, 3, 5, 4, 6, 0x3F, c.style);
    auto row = [&](int left, int middle, int right) {
      std::string text(1, char(left));
      text += std::string(4, char(middle));
      return text + char(right);
    };
    const auto& k = c.characters;
    EXPECT_EQ(host.ScreenText(3, 5, 10), row(k[0], k[1], k[2])) << c.style;
    EXPECT_EQ(host.ScreenText(4, 5, 10), row(k[3], ' ', k[4])) << c.style;
    EXPECT_EQ(host.ScreenText(5, 5, 10), row(k[3], ' ', k[4])) << c.style;
    EXPECT_EQ(host.ScreenText(6, 5, 10), row(k[5], k[6], k[7])) << c.style;
    for (int line = 3; line <= 6; ++line) EXPECT_EQ(host.AttrAt(line, 7), 0x3F);
    EXPECT_EQ(host.ScreenText(2, 4, 11), "........");
    EXPECT_EQ(host.ScreenText(7, 4, 11), "........");
  }
}

TEST_F(WindowStackTest, BoxesTooSmallDrawNothingAndOtherStylesDrawABlankBox) {
  textui::FillArea(host, 1, 1, 25, 80, '.', 7);
  auto before = host.machine.video().Cells();
  textui::DrawBox(host, 3, 3, 2, 10, 47, 2);
  textui::DrawBox(host, 3, 3, 10, 2, 47, 2);
  EXPECT_EQ(host.machine.video().Cells(), before);
  for (int style : {0, 6}) {
    textui::DrawBox(host, 3, 3, 3, 4, 0x2F, style);
    for (int row = 3; row <= 5; ++row) EXPECT_EQ(host.ScreenText(row, 2, 7), ".    .") << style;
    EXPECT_EQ(host.AttrAt(5, 6), 0x2F);
  }
}

TEST_F(WindowStackTest, TitlesSitInTheBorderOneCellFromTheCorners) {
  textui::OpenWindow(host.windows, {.top = 4, .left = 10, .height = 10, .width = 60, .attr = 47, .frame = 2});
  textui::DrawTitle(host.windows, 1, "[ left ]");
  textui::DrawTitle(host.windows, 3, "0123456789");
  textui::DrawTitle(host.windows, 2, "Cent");
  textui::DrawTitle(host.windows, 4, "bl");
  textui::DrawTitle(host.windows, 5, "bc");
  textui::DrawTitle(host.windows, 6, "br");
  textui::DrawTitle(host.windows, 7, "none");
  EXPECT_EQ(host.ScreenText(4, 10, 20), "\xC9\xCD[ left ]\xCD");
  EXPECT_EQ(host.ScreenText(4, 57, 69),
            "\xCD"
            "0123456789\xCD\xBB");
  EXPECT_EQ(host.ScreenText(4, 36, 41),
            "\xCD"
            "Cent\xCD");
  EXPECT_EQ(host.ScreenText(13, 10, 14),
            "\xC8\xCD"
            "bl\xCD");
  EXPECT_EQ(host.ScreenText(13, 38, 39), "bc");  // (10 + 69) div 2 - 1
  EXPECT_EQ(host.ScreenText(13, 65, 69),
            "\xCD"
            "br\xCD\xBC");
  EXPECT_EQ(host.AttrAt(4, 58), 47);
  // PrintCentredInWindow centres one column further right than a centred title.
  textui::PrintCentredInWindow(host.windows, 2, "Cent");
  EXPECT_EQ(host.ScreenText(6, 37, 42), " Cent ");
}

TEST_F(WindowStackTest, TextsClearAndCursorAreRelativeToTheTopWindow) {
  textui::OpenWindow(
      host.windows,
      {.top = 4, .left = 10, .height = 10, .width = 60, .attr = 47, .frame = 2, .shadow = Shadow::kRight});
  textui::OpenWindow(host.windows, {.top = 6, .left = 20, .height = 5, .width = 20, .attr = 31, .frame = 1});
  textui::PrintInWindow(host.windows, 1, 1, "hello");
  EXPECT_EQ(host.ScreenText(7, 21, 25), "hello");
  EXPECT_EQ(host.AttrAt(7, 21), 31);
  textui::LocateInWindow(host.windows, 2, 3);
  EXPECT_EQ(host.machine.console().Row(), 8);
  EXPECT_EQ(host.machine.console().Column(), 23);
  textui::ClearWindow(host.windows);
  EXPECT_EQ(host.ScreenText(7, 20, 39), "\xB3                  \xB3");
  EXPECT_EQ(host.ScreenText(6, 20, 21), "\xDA\xC4");
}

TEST_F(WindowStackTest, OpeningBeyondTheStackIsAFailureNotAnOverrun) {
  for (int i = 0; i < 29; ++i)
    textui::OpenWindow(host.windows, {.top = 1, .left = 1, .height = 3, .width = 3, .attr = 7, .frame = 1});
  EXPECT_EQ(host.windows.depth, 29);
  EXPECT_THROW(textui::OpenWindow(host.windows, {.top = 1, .left = 1, .height = 3, .width = 3, .attr = 7, .frame = 1}),
               core::ProgramFault);
  EXPECT_EQ(host.windows.depth, 29);

  textui::CreateWindowStack(host.windows, host);
  // Each full screen reserves 4001 cells; the fourth still ends within them.
  for (int i = 0; i < 4; ++i)
    textui::OpenWindow(host.windows, {.top = 1, .left = 1, .height = 25, .width = 80, .attr = 7, .frame = 1});
  EXPECT_THROW(
      textui::OpenWindow(host.windows, {.top = 1, .left = 1, .height = 25, .width = 80, .attr = 7, .frame = 1}),
      core::ProgramFault);
}

}  // namespace
