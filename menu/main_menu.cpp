#include "menu/main_menu.h"

#include <array>
#include <optional>
#include <string_view>

#include "menu/menu_actions.h"
#include "menu/start_date_reset_screen.h"
#include "menu/status_dialog.h"
#include "textui/attributes.h"
#include "textui/direct_video.h"
#include "textui/selection_bar.h"
#include "textui/window_stack.h"

namespace menu {
namespace {

constexpr int kItemCount = 8;

constexpr std::array<std::string_view, kItemCount> kMenuItems = {
    "Enter a User Name into PELTRANO.LST",
    "View User Names in PELTRANO.LST",
    "Print all User Names to printer",
    "Drop to DOS Shell",
    "Delete a User Name from PELTRANO.LST",
    "Execute this program now",
    "Set the Start Date",
    "Quit this Program and go to DOS!",
};

// The dispatch on the item chosen: the item the bar comes back on after
// the action, and the action, which may end the menu; each action is
// handed what it works with.
using MenuStep = core::Result<std::optional<MenuResult>>;
struct MenuAction {
  int defaultAfter;
  MenuStep (*run)(Session& session);
};

constexpr std::optional<MenuResult> kStay = std::nullopt;

// An action after which the menu goes on.
MenuStep Stay(const core::Status& done) {
  if (!done.ok()) return done;
  return kStay;
}

MenuStep QuitIfConfirmed(Session& session) {
  core::Result<bool> quit = QuitDialog(session.windows);
  if (!quit.ok()) return quit.status();
  return *quit ? std::optional(MenuResult::kQuit) : kStay;
}

MenuStep ResetIfConfirmed(Session& session) {
  core::Result<bool> reset = StartDateResetDialog(session.windows);
  if (!reset.ok()) return reset.status();
  if (!*reset) return kStay;
  // The date is typed on the status line, which may run over the screen.
  ScreenOutsideStatusLine screen(session.host);
  if (core::Status done = ResetStartDateOnStatusLine(session.host, session.folder, true); !done.ok()) return done;
  screen.Restore();
  return kStay;
}

const MenuAction kDispatch[kItemCount] = {
    {1, [](Session& s) { return Stay(AddUserNames(s.host, s.folder)); }},
    {2, [](Session& s) { return Stay(ViewUserNames(s.windows, s.folder.tables().users)); }},
    {3, [](Session& s) { return Stay(PrintUserNames(s.host, s.folder.tables().users, s.settings)); }},
    // the menu screen is drawn anew, as at the start
    {1, [](Session& s) { return Stay(DropToDosShell(s.windows)); }},
    {5, [](Session& s) { return Stay(DeleteUserNameDialog(s.host, s.folder)); }},
    {6, [](Session&) { return MenuStep(std::optional(MenuResult::kRunNow)); }},
    {7, ResetIfConfirmed},
    {8, QuitIfConfirmed},
};

// An action whose wait for the data folder's lock the sysop gave up (Esc)
// is not done (each action changes nothing in memory before it holds the
// folder, or takes its change back); the screen is put back as it was.
MenuStep RunUnlessGivenUp(const MenuAction& action, Session& session) {
  ScreenOutsideStatusLine screen(session.host);
  MenuStep step = action.run(session);
  if (!step.status().givenUp()) return step;
  screen.Restore();
  if (core::Status shown = ShowNotDone(session.host); !shown.ok()) return shown;
  return kStay;
}

// "v1.0" is the version the screens have always shown: they are kept cell
// for cell as the program first drew them, so it stays whatever the
// release; --version gives the package's own (PELTRANO_VERSION).
constexpr const char* kMenuTitle = "[ Peltrano v1.0 ]";
constexpr int kStipple = 177;

}  // namespace

void DrawMenuScreen(textui::WindowStack& windows) {
  textui::FillArea(*windows.host, 1, 1, 24, 80, kStipple, textui::ColourAttribute(textui::Attr::kBackdrop));
  textui::OpenWindow(windows, {.top = 4,
                               .left = 10,
                               .height = 10,
                               .width = 60,
                               .attr = textui::ColourAttribute(textui::Attr::kMainWindow),
                               .frame = 2,
                               .shadow = textui::Shadow::kRight,
                               .grow = true});
  textui::DrawTitle(windows, 1, kMenuTitle);
}

core::Result<MenuResult> MenuStart(Session& session) {
  DrawMenuScreen(session.windows);
  return MenuLoop(session);
}

core::Status ShowNotDone(platform::Host& host) {
  return RefuseOnStatusLine(host, "Not done: another Peltrano is still working in this folder.", 2);
}

core::Result<MenuResult> MenuLoop(Session& session, int startItem) {
  int barItem = startItem;
  for (;;) {
    ShowStatusInfo(session.host.console(), session.settings.pcbDatPath, session.settings.callerLogPath,
                   session.folder.tables().users);
    core::Result<int> choice = textui::ChooseFromMenu(session.windows, {.items = kMenuItems, .start = barItem});
    if (!choice.ok()) return choice.status();
    if (*choice < 1 || *choice > kItemCount) continue;
    const MenuAction& action = kDispatch[*choice - 1];
    barItem = action.defaultAfter;
    MenuStep step = RunUnlessGivenUp(action, session);
    if (!step.ok()) return step.status();
    if (*step) return **step;
  }
}

}  // namespace menu
