// The menu screen, its loop and dispatch, the two confirmation dialogs and
// the exit screen.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "support/main_menu_texts.h"
#include "textui/window_state.h"

namespace {

using menutest::kWaiting;
using menutest::MenuSession;
using platform::Key;

constexpr unsigned char kMenuAttr = 47;    // 15 on 2
constexpr unsigned char kDialogAttr = 31;  // 15 on 1
constexpr unsigned char kStatusAttr = 31;
constexpr unsigned char kBackgroundAttr = 112;  // 0 on 7

TEST(MenuScreen, StippleMenuWindowItemsAndStatusLineCellForCell) {
  MenuSession menu({"ALICE", "BOB"});
  ASSERT_EQ(menu.Run(), kWaiting);
  const auto& host = menu.host;
  // Background rows 1-24 outside the window and its shadow; row 25 untouched.
  for (int row : {1, 2, 3, 15, 22, 24})
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(host.CharAt(row, column), 177) << row << "," << column;
      ASSERT_EQ(host.AttrAt(row, column), kBackgroundAttr) << row << "," << column;
    }
  EXPECT_EQ(host.CharAt(23, 1), 177);
  EXPECT_EQ(host.CharAt(23, 80), 177);
  EXPECT_EQ(host.ScreenText(25), std::string(80, ' '));
  // The double frame of rows 4-13, columns 10-69, with its title.
  EXPECT_EQ(host.CharAt(4, 10), 201);
  EXPECT_EQ(host.CharAt(4, 69), 187);
  EXPECT_EQ(host.CharAt(13, 10), 200);
  EXPECT_EQ(host.CharAt(13, 69), 188);
  EXPECT_EQ(host.CharAt(8, 10), 186);
  EXPECT_EQ(menu.Text(4, 12, 17), "[ Peltrano v1.0 ]");
  EXPECT_EQ(host.AttrAt(4, 12), kMenuAttr);
  EXPECT_EQ(host.CharAt(4, 29), 205);
  // The shadow on the right and below, black on black.
  for (int row = 5; row <= 13; ++row) EXPECT_EQ(host.AttrAt(row, 70), 0) << row;
  EXPECT_EQ(host.AttrAt(14, 12), 0);
  EXPECT_EQ(host.AttrAt(14, 71), 0);
  EXPECT_EQ(host.AttrAt(14, 11), kBackgroundAttr);
  // Items centred on (10 + 70) / 2, one a row from row 5.
  for (int i = 0; i < 8; ++i) {
    std::string item(testsupport::kMainMenuItems[static_cast<std::size_t>(i)]);
    int start = 40 - static_cast<int>(item.size()) / 2;
    EXPECT_EQ(menu.Text(5 + i, start, static_cast<int>(item.size())), item);
    EXPECT_EQ(host.CharAt(5 + i, start - 1), ' ');
  }
  EXPECT_EQ(menu.BarRow(), 5);
  EXPECT_EQ(host.AttrAt(6, 11), kMenuAttr);
  // The status line.
  EXPECT_EQ(menu.Text(23, 2, 13), "| PCBOARD.DAT");
  EXPECT_EQ(menu.Text(23, 40, 15), "| C:\\PCB\\CALLER");
  EXPECT_EQ(menu.Text(23, 70, 6), "|  2  ");
  EXPECT_EQ(host.AttrAt(23, 2), kStatusAttr);
  EXPECT_EQ(host.AttrAt(23, 79), kStatusAttr);
  EXPECT_EQ(menu.invocation.windows.depth, 1);
}

TEST(MenuLoop, TheBarComesBackOnTheItemChosen) {
  struct Case {
    const char* what;
    int item;
    std::vector<platform::Key> keysAfter;
    int barRow;
  } cases[] = {
      {"add, Esc at the confirmation", 1, {Key::kEnter, Key::kEsc}, 5},
      {"view of an empty list", 2, {}, 6},
      {"print of an empty list", 3, {}, 7},
      {"DOS shell: bar back on item 1", 4, {}, 5},
      {"delete, Esc at the confirmation", 5, {Key::kEnter, Key::kEsc}, 9},
      {"start date, No.", 7, {Key::kDown, Key::kEnter}, 11},
      {"start date, Esc", 7, {Key::kEsc}, 11},
      {"quit, Esc", 8, {Key::kEsc}, 12},
      {"quit, No.", 8, {Key::kDown, Key::kEnter}, 12},
  };
  for (const auto& c : cases) {
    MenuSession menu;
    menu.Choose(c.item);
    for (const auto& key : c.keysAfter) menu.Key(key);
    ASSERT_EQ(menu.Run(), kWaiting) << c.what;
    EXPECT_EQ(menu.BarRow(), c.barRow) << c.what;
    EXPECT_EQ(menu.invocation.windows.depth, 1) << c.what;
    // The menu's own items, not those of a dialog, stand in the window.
    EXPECT_EQ(menu.Text(5, 23, 35), "Enter a User Name into PELTRANO.LST") << c.what;
    EXPECT_EQ(menu.Text(6, 25, 31), "View User Names in PELTRANO.LST") << c.what;
  }
}

TEST(MenuLoop, EscInTheMenuOpensTheQuitDialogWithTheBarOnYes) {
  MenuSession menu;
  menu.Key(menutest::kEsc);
  ASSERT_EQ(menu.Run(), kWaiting);
  const auto& host = menu.host;
  // OpenWindow(16, 25, 4, 30): style 3 frame, title centred on the top border.
  EXPECT_EQ(host.CharAt(16, 25), 214);
  EXPECT_EQ(host.CharAt(16, 54), 183);
  EXPECT_EQ(host.CharAt(19, 25), 211);
  EXPECT_EQ(host.CharAt(17, 25), 186);
  EXPECT_EQ(menu.Text(16, 27, 25), "[ QUIT?  Please Confirm ]");
  EXPECT_EQ(menu.Text(17, 39, 3), "Yes");
  EXPECT_EQ(menu.Text(18, 39, 3), "No.");
  EXPECT_EQ(host.AttrAt(17, 26), 112);
  EXPECT_EQ(host.AttrAt(17, 53), 112);
  EXPECT_EQ(host.AttrAt(18, 26), kDialogAttr);
  EXPECT_EQ(host.AttrAt(17, 55), 0);  // shadow
  EXPECT_EQ(menu.invocation.windows.depth, 2);
}

TEST(StartDateDialog, WarningWindowAndConfirmation) {
  MenuSession menu;
  menu.Choose(7);
  ASSERT_EQ(menu.Run(), kWaiting);
  const auto& host = menu.host;
  EXPECT_EQ(host.CharAt(2, 6), 214);
  EXPECT_EQ(host.CharAt(8, 69), 189);
  EXPECT_EQ(menu.Text(2, 8, 30), "[ RESET Start Date and Stats ]");
  const std::string warning[] = {"  WARNING!  Resetting the Start Date will also erase the",
                                 "            User and Global Stats to date, effectively",
                                 "            starting you over from scratch statistically",
                                 "            (Your list of User Names remains intact)"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menu.Text(4 + i, 7, static_cast<int>(warning[i].size())), warning[i]);
  EXPECT_EQ(host.AttrAt(4, 7), kDialogAttr);
  EXPECT_EQ(host.CharAt(16, 25), 214);
  EXPECT_EQ(host.CharAt(16, 57), 183);
  EXPECT_EQ(menu.Text(16, 28, 27), "[ PROCEED? Please Confirm ]");
  EXPECT_EQ(menu.Text(17, 40, 3), "Yes");
  EXPECT_EQ(host.AttrAt(17, 26), 112);
  EXPECT_EQ(menu.invocation.windows.depth, 3);
}

TEST(StartDateDialog, YesResetsWithTheTypedDateNoChangesNothing) {
  {
    MenuSession menu;
    menu.host.WriteFile("PELTRANO.CNF", "\"A\",\" 5\"\r\n");
    menu.Choose(7);
    menu.Type("\r01-02-2027\r");
    ASSERT_EQ(menu.Run(), kWaiting);
    EXPECT_EQ(menu.SavedStartDate(), "01-02-2027");
    EXPECT_FALSE(menu.host.Exists("PELTRANO.CNF"));
    EXPECT_EQ(menu.BarRow(), 11);
    EXPECT_EQ(menu.Text(16, 25, 3), std::string(3, '\xB1'));  // the dialog is gone
  }
  {
    MenuSession menu;
    menu.host.WriteFile("PELTRANO.CNF", "\"A\",\" 5\"\r\n");
    menu.Choose(7);
    menu.Key(menutest::kEsc);
    ASSERT_EQ(menu.Run(), kWaiting);
    EXPECT_TRUE(menu.host.Exists("PELTRANO.CNF"));
    EXPECT_EQ(menu.SavedStartDate(), "12-22-2026");
  }
}

TEST(QuitDialog, NoAndEscLeaveTheMenuScreenAsItWas) {
  MenuSession before;
  ASSERT_EQ(before.Run(), kWaiting);
  auto menuScreen = before.host.machine.video().Cells();
  for (const char* answer : {"\x1b", "N"}) {
    MenuSession menu;
    menu.Key(menutest::kEsc);
    if (std::string(answer) == "N") {
      menu.Extended(menutest::kDown);  // to "No."
      menu.Type("\r");
    } else {
      menu.Type(answer);
    }
    menu.Extended(menutest::kUp);    // the bar, back on item 8, moves to 7 ...
    menu.Extended(menutest::kDown);  // ... and back
    ASSERT_EQ(menu.Run(), kWaiting);
    auto screen = menu.host.machine.video().Cells();
    for (int i = 0; i < 80 * 25; ++i) {
      int row = i / 80 + 1, column = i % 80 + 1;
      if (row >= 5 && row <= 12) continue;  // the bar is elsewhere
      ASSERT_EQ(screen[i], menuScreen[i]) << answer << " at " << row << "," << column;
    }
    EXPECT_EQ(menu.BarRow(), 12);
  }
}

TEST(ExitScreen, SevenWindowsCreditsPauseAndExitStatusZero) {
  MenuSession menu;
  menu.Choose(8);
  menu.Type("\r");
  ASSERT_EQ(menu.Run(), 0);
  const auto& host = menu.host;
  EXPECT_EQ(menu.host.pauser->pauses.back(), 2);
  EXPECT_EQ(menu.invocation.windows.depth, 7);
  // Smiling faces over rows 1-22 where no window lies; rows 23-25 in 15 on 1.
  EXPECT_EQ(host.CharAt(1, 1), 1);
  EXPECT_EQ(host.AttrAt(1, 1), kBackgroundAttr);
  EXPECT_EQ(host.CharAt(22, 1), 1);
  EXPECT_EQ(host.CharAt(23, 1), ' ');
  EXPECT_EQ(host.AttrAt(23, 1), 31);
  EXPECT_EQ(host.AttrAt(25, 80), 31);
  // Window 5 (3, 5, 7, 40) and its text, window 6 (8, 20, 7, 40) on top.
  EXPECT_EQ(host.CharAt(3, 5), 201);
  EXPECT_EQ(menu.Text(6, 20, 10), "Exiting...");
  EXPECT_EQ(menu.Text(9, 27, 26), "Peltrano v1.0 Message Util");
  EXPECT_EQ(menu.Text(10, 35, 11), "Version 1.0");
  EXPECT_EQ(menu.Text(12, 28, 25), "A handy dandy utility for");
  EXPECT_EQ(menu.Text(13, 26, 29), "monitoring Echo Mail traffic.");
  EXPECT_EQ(host.AttrAt(9, 27), 112);
  // Window 7 (17, 55, 7, 24), 0 on 6, single frame, left shadow.
  EXPECT_EQ(host.CharAt(17, 55), 218);
  EXPECT_EQ(host.AttrAt(17, 55), 6 * 16);
  EXPECT_EQ(menu.Text(18, 57, 3), "By:");
  EXPECT_EQ(menu.Text(20, 57, 20), "The Peltrano project");
  EXPECT_EQ(host.AttrAt(18, 53), 0);  // shadow on the left
  // Window 4 (12, 42, 11, 36), 3 on 4, single frame: its top right corner.
  EXPECT_EQ(host.CharAt(12, 77), 191);
  EXPECT_EQ(host.AttrAt(12, 77), 3 + 16 * 4);
  // The cursor went to row 21 and on to the next line.
  EXPECT_EQ(menu.host.machine.console().Row(), 22);
  EXPECT_EQ(menu.host.machine.console().Column(), 1);
}

TEST(ExecuteNow, ItemSixHandsOverToTheStatisticsRunWithTheMenuWindowOpen) {
  MenuSession menu;
  menu.host.WriteFile("CALLER", "");
  menu.Choose(6);
  int status = menu.Run();
  // The run ends the program; it never comes back to the menu.
  EXPECT_NE(status, kWaiting);
  EXPECT_TRUE(menu.host.keys->keys.empty());
}

}  // namespace
