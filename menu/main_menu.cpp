#include "menu/main_menu.h"

#include <optional>

#include "menu/menu_actions.h"
#include "textui/direct_video.h"
#include "textui/selection_bar.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace menu {
namespace {

constexpr int kItemCount = 8;

const char* const kMenuItems[kItemCount] = {
    "Enter a User Name into PELTRANO.LST",
    "View User Names in PELTRANO.LST",
    "Print all User Names to printer",
    "Drop to DOS Shell",
    "Delete a User Name from PELTRANO.LST",
    "Execute this program now",
    "Set the Start Date",
    "Quit this Program and go to DOS!",
};

// The dispatch on MenuChoice: the item the bar comes back on (0 where the
// action decides it) and the action, which may end the menu.
constexpr int kActionDecides = 0;
using MenuStep = std::optional<MenuResult>;
struct MenuAction {
  int defaultAfter;
  MenuStep (*run)(store::RunData& run);
};

// An action after which the menu goes on.
template <void (*Action)(store::RunData&)>
MenuStep ThenStay(store::RunData& run) {
  Action(run);
  return std::nullopt;
}

MenuStep RunNow(store::RunData&) { return MenuResult::kRunNow; }
MenuStep QuitIfConfirmed(store::RunData&) {
  if (QuitDialog()) return MenuResult::kQuit;
  return std::nullopt;
}

const MenuAction kDispatch[kItemCount] = {
    {1, ThenStay<AddUserNames>},
    {2, ThenStay<ViewUserNames>},
    {3, ThenStay<PrintUserNames>},
    {kActionDecides, ThenStay<DropToDosShell>},
    {5, ThenStay<DeleteUserNameDialog>},
    {kActionDecides, RunNow},
    {7, ThenStay<StartDateResetDialog>},
    {kActionDecides, QuitIfConfirmed},
};

constexpr const char* kMenuTitle = "[ Peltrano v1.0 ]";
constexpr int kStipple = 177;

}  // namespace

void DrawMenuScreen() {
  textui::QFILL(1, 1, 24, 80, kStipple, textui::COLATTR(0, 7));
  textui::WOPEN(4, 10, 10, 60, textui::COLATTR(15, 2), 2, 2, 1);
  textui::WTITLE(1, kMenuTitle);
}

MenuResult MenuStart(store::RunData& run) {
  DrawMenuScreen();
  textui::Win().MenuDefault = 1;
  return MenuLoop(run);
}

MenuResult MenuLoop(store::RunData& run) {
  textui::WindowState& w = textui::Win();
  for (;;) {
    w.MenuChoice = 0;
    // Stored again on every pass: the dialogs leave "Yes" and "No." behind.
    for (int i = 1; i <= kItemCount; ++i) w.MenuItems[i] = kMenuItems[i - 1];
    w.MenuCount = kItemCount;
    ShowStatusInfo(run);
    textui::WMENU();
    int choice = w.MenuChoice;
    if (choice < 1 || choice > kItemCount) continue;
    const MenuAction& action = kDispatch[choice - 1];
    if (action.defaultAfter != kActionDecides) w.MenuDefault = action.defaultAfter;
    if (MenuStep end = action.run(run)) return *end;
  }
}

}  // namespace menu
