#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.h"
#include "textui/selection_bar.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace {

constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr int kHome = 71, kEnd = 79, kPgUp = 73, kPgDn = 81, kF1 = 59, kAltX = 45;

// A key of a case: a plain character, or an extended key by scan code.
struct Key {
  int code;
  bool extended = false;
};
Key X(int scanCode) { return {scanCode, true}; }

struct WmenuCase {
  const char* what;
  int items;
  int choice;   // MenuChoice on entry
  int defaultItem;
  std::vector<Key> keys;
  int chosen;
};

const WmenuCase kCases[] = {
    {"bar starts on item 1 without a default", 8, 0, 0, {{13}}, 1},
    {"bar starts on the default", 8, 0, 7, {{13}}, 7},
    {"a starting choice wins over the default", 8, 3, 7, {{13}}, 3},
    {"Up on item 1 wraps to the last", 8, 0, 1, {X(kUp), {13}}, 8},
    {"Left on item 1 wraps", 8, 0, 1, {X(kLeft), {13}}, 8},
    {"8 on item 1 wraps", 8, 0, 1, {{'8'}, {13}}, 8},
    {"4 on item 1 wraps", 8, 0, 1, {{'4'}, {13}}, 8},
    {"minus on item 1 wraps", 8, 0, 1, {{'-'}, {13}}, 8},
    {"Down on the last wraps to item 1", 8, 8, 0, {X(kDown), {13}}, 1},
    {"Right on the last wraps", 8, 8, 0, {X(kRight), {13}}, 1},
    {"2 on the last wraps", 8, 8, 0, {{'2'}, {13}}, 1},
    {"6 on the last wraps", 8, 8, 0, {{'6'}, {13}}, 1},
    {"plus on the last wraps", 8, 8, 0, {{'+'}, {13}}, 1},
    {"Down moves one item", 8, 0, 3, {X(kDown), {13}}, 4},
    {"Esc gives the last item", 8, 0, 3, {{27}}, 8},
    {"Esc on Yes/No gives No.", 2, 0, 1, {{27}}, 2},
    {"capital H moves up like the Up arrow", 8, 0, 3, {{'H'}, {13}}, 2},
    {"capital P moves down", 8, 0, 3, {{'P'}, {13}}, 4},
    {"lower-case h is ignored", 8, 0, 3, {{'h'}, {13}}, 3},
    {"Home, End, PgUp, PgDn and F1 are ignored", 8, 0, 3,
     {X(kHome), X(kEnd), X(kPgUp), X(kPgDn), X(kF1), {13}}, 3},
    {"Down, Down, Enter on two items wraps back", 2, 0, 1, {X(kDown), X(kDown), {13}}, 1},
    {"Alt+X acts as minus", 8, 0, 3, {X(kAltX), {13}}, 2},
};

const std::vector<std::string> kEightItems = {
    "", "Enter a User Name into PELTRANO.LST", "View User Names in PELTRANO.LST",
    "Print all User Names to printer", "Drop to DOS Shell", "Delete a User Name from PELTRANO.LST",
    "Execute this program now", "Set the Start Date", "Quit this Program and go to DOS!"};

void OpenMenuWindow(int items) {
  textui::WOPEN(4, 10, items + 2, 60, textui::COLATTR(15, 2), 2, 2, 0);
  textui::WindowState& w = textui::Win();
  for (int i = 1; i <= items; ++i) w.MenuItems[i] = items == 2 ? (i == 1 ? "Yes" : "No.") : kEightItems[i];
  w.MenuCount = items;
}

TEST(SelectionBar, KeysMoveWrapAndEndAsMapped) {
  for (const WmenuCase& c : kCases) {
    testsupport::FakeHost host;
    textui::CreateWindowStack();
    OpenMenuWindow(c.items);
    textui::Win().MenuChoice = c.choice;
    textui::Win().MenuDefault = c.defaultItem;
    for (const Key& key : c.keys) {
      if (key.extended)
        host.keys->Extended(key.code);
      else
        host.keys->Type(std::string(1, static_cast<char>(key.code)));
    }
    textui::WMENU();
    EXPECT_EQ(textui::Win().MenuChoice, c.chosen) << c.what;
    EXPECT_TRUE(host.keys->keys.empty()) << c.what;
  }
}

TEST(SelectionBar, ItemsAreCentredAndTheBarCoversTheInteriorWhileAwaitingAKey) {
  testsupport::FakeHost host;
  textui::CreateWindowStack();
  OpenMenuWindow(8);
  textui::Win().MenuChoice = 0;
  textui::Win().MenuDefault = 2;
  host.display->snapshots = true;
  host.keys->Extended(kDown);
  host.keys->Type("\r");
  textui::WMENU();
  // "Drop to DOS Shell" (17 characters) on row 8: (10 + 70) div 2 - 8 = 32.
  EXPECT_EQ(host.ScreenText(8, 31, 49), " Drop to DOS Shell ");
  ASSERT_EQ(host.display->flushedScreens.size(), 2u);
  for (int wait = 0; wait < 2; ++wait) {
    const auto& screen = host.display->flushedScreens[wait];
    int barRow = 4 + 2 + wait;
    for (int row = 5; row <= 12; ++row)
      for (int column = 10; column <= 69; ++column) {
        int attribute = platform::VideoBuffer::AttributeOf(screen[(row - 1) * 80 + column - 1]);
        bool bar = row == barRow && column >= 11 && column <= 68;
        EXPECT_EQ(attribute, bar ? 112 : 47) << "wait " << wait << " at " << row << "," << column;
      }
  }
  // After the choice the bar is gone.
  for (int row = 4; row <= 13; ++row)
    for (int column = 10; column <= 69; ++column) EXPECT_EQ(host.AttrAt(row, column), 47);
  EXPECT_EQ(textui::Win().MenuChoice, 3);
}

}  // namespace
