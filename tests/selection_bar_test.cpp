#include "textui/selection_bar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_host.h"
#include "support/main_menu_texts.h"
#include "support/results.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace {

using platform::Key;

constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr int kHome = 71, kEnd = 79, kPgUp = 73, kPgDn = 81, kF1 = 59, kAltX = 45;

// A key of a case: a plain character, or an extended key by scan code.
Key C(char character) { return Key::Plain(static_cast<unsigned char>(character)); }
Key X(int scanCode) { return Key::Extended(static_cast<unsigned char>(scanCode)); }

struct WmenuCase {
  const char* what;
  int items;
  int start;  // the item the bar starts on
  std::vector<Key> keys;
  int chosen;
};

const WmenuCase kCases[] = {
    {"bar starts on item 1", 8, 1, {C(13)}, 1},
    {"bar starts on the item given", 8, 7, {C(13)}, 7},
    {"Up on item 1 wraps to the last", 8, 1, {X(kUp), C(13)}, 8},
    {"Left on item 1 wraps", 8, 1, {X(kLeft), C(13)}, 8},
    {"8 on item 1 wraps", 8, 1, {C('8'), C(13)}, 8},
    {"4 on item 1 wraps", 8, 1, {C('4'), C(13)}, 8},
    {"minus on item 1 wraps", 8, 1, {C('-'), C(13)}, 8},
    {"Down on the last wraps to item 1", 8, 8, {X(kDown), C(13)}, 1},
    {"Right on the last wraps", 8, 8, {X(kRight), C(13)}, 1},
    {"2 on the last wraps", 8, 8, {C('2'), C(13)}, 1},
    {"6 on the last wraps", 8, 8, {C('6'), C(13)}, 1},
    {"plus on the last wraps", 8, 8, {C('+'), C(13)}, 1},
    {"Down moves one item", 8, 3, {X(kDown), C(13)}, 4},
    {"Esc gives the last item", 8, 3, {C(27)}, 8},
    {"Esc on Yes/No gives No.", 2, 1, {C(27)}, 2},
    {"capital H moves up like the Up arrow", 8, 3, {C('H'), C(13)}, 2},
    {"capital P moves down", 8, 3, {C('P'), C(13)}, 4},
    {"lower-case h is ignored", 8, 3, {C('h'), C(13)}, 3},
    {"Home, End, PgUp, PgDn and F1 are ignored", 8, 3, {X(kHome), X(kEnd), X(kPgUp), X(kPgDn), X(kF1), C(13)}, 3},
    {"Down, Down, Enter on two items wraps back", 2, 1, {X(kDown), X(kDown), C(13)}, 1},
    {"Alt+X acts as minus", 8, 3, {X(kAltX), C(13)}, 2},
};

const std::vector<std::string_view> kEightItems(testsupport::kMainMenuItems.begin(), testsupport::kMainMenuItems.end());
const std::vector<std::string_view> kYesNo = {"Yes", "No."};

const std::vector<std::string_view>& OpenMenuWindow(textui::WindowStack& windows, int items) {
  textui::OpenWindow(windows, {.top = 4,
                               .left = 10,
                               .height = items + 2,
                               .width = 60,
                               .attr = textui::ColourAttribute(15, 2),
                               .frame = 2,
                               .shadow = textui::Shadow::kRight});
  return items == 2 ? kYesNo : kEightItems;
}

TEST(SelectionBar, KeysMoveWrapAndEndAsMapped) {
  for (const WmenuCase& c : kCases) {
    testsupport::FakeHost host;
    textui::CreateWindowStack(host.windows, host);
    const auto& items = OpenMenuWindow(host.windows, c.items);
    for (const Key& key : c.keys) host.keys->keys.push_back(key);
    EXPECT_EQ(testsupport::Ok(textui::ChooseFromMenu(host.windows, {.items = items, .start = c.start})), c.chosen)
        << c.what;
    EXPECT_TRUE(host.keys->keys.empty()) << c.what;
  }
}

TEST(SelectionBar, ItemsAreCentredAndTheBarCoversTheInteriorWhileAwaitingAKey) {
  testsupport::FakeHost host;
  textui::CreateWindowStack(host.windows, host);
  const auto& items = OpenMenuWindow(host.windows, 8);
  host.display->snapshots = true;
  host.keys->Extended(kDown);
  host.keys->Type("\r");
  int chosen = testsupport::Ok(textui::ChooseFromMenu(host.windows, {.items = items, .start = 2}));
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
  EXPECT_EQ(chosen, 3);
}

TEST(SelectionBar, AsAValueKeysMoveItAndItDrawsItsRowAlone) {
  testsupport::FakeHost host;
  textui::CreateWindowStack(host.windows, host);
  OpenMenuWindow(host.windows, 8);
  const textui::WindowRecord& window = host.windows.windows[host.windows.depth];
  textui::SelectionBar bar(8, 1);
  EXPECT_EQ(bar.OnKey(X(kUp)), std::nullopt);
  EXPECT_EQ(bar.Item(), 8);
  EXPECT_EQ(bar.OnKey(C('+')), std::nullopt);
  EXPECT_EQ(bar.OnKey(X(kF1)), std::nullopt);
  EXPECT_EQ(bar.Item(), 1);
  bar.Draw(host, window, true);
  for (int column = 10; column <= 69; ++column)
    EXPECT_EQ(host.AttrAt(5, column), column >= 11 && column <= 68 ? 112 : 47) << column;
  EXPECT_EQ(host.AttrAt(6, 11), 47);
  bar.Draw(host, window, false);
  for (int column = 10; column <= 69; ++column) EXPECT_EQ(host.AttrAt(5, column), 47) << column;
  EXPECT_EQ(bar.OnKey(C(13)), 1);
  EXPECT_EQ(bar.OnKey(C(27)), 8);
}

}  // namespace
