// Items 7 and 8 ask before they act: a "Yes" / "No." choice in a dialog window.
#include <array>
#include <string_view>

#include "menu/menu_actions.h"
#include "menu/status_dialog.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/selection_bar.h"
#include "textui/window_stack.h"

namespace menu {
namespace {

const char* const kResetWarning[] = {
    "  WARNING!  Resetting the Start Date will also erase the",
    "            User and Global Stats to date, effectively",
    "            starting you over from scratch statistically",
    "            (Your list of User Names remains intact)",
};

constexpr std::array<std::string_view, 2> kYesNo = {"Yes", "No."};
constexpr int kYes = 1;

// The dialog's window is open; the bar starts on "Yes"; Esc answers "No.".
core::Result<bool> ChoseYes(const textui::WindowStack& windows) {
  core::Result<int> chosen = textui::ChooseFromMenu(windows, {.items = kYesNo, .start = kYes});
  if (!chosen.ok()) return chosen.status();
  return *chosen == kYes;
}

// A dialog window at the place given: 15 on 1, double sides, shadow on the
// right, growing.
textui::WindowOptions Dialog(textui::WindowOptions window) {
  window.attr = textui::ColourAttribute(textui::Attr::kDialog);
  window.frame = 3;
  window.shadow = textui::Shadow::kRight;
  window.grow = true;
  return window;
}

}  // namespace

core::Result<bool> StartDateResetDialog(textui::WindowStack& windows) {
  textui::OpenWindow(windows, Dialog({.top = 2, .left = 6, .height = 7, .width = 64}));
  textui::DrawTitle(windows, 1, "[ RESET Start Date and Stats ]");
  int row = 2;
  for (const char* line : kResetWarning) textui::PrintInWindow(windows, row++, 1, line);
  textui::OpenWindow(windows, Dialog({.top = 16, .left = 25, .height = 4, .width = 33}));
  textui::DrawTitle(windows, 2, "[ PROCEED? Please Confirm ]");
  core::Result<bool> yes = ChoseYes(windows);
  if (!yes.ok()) return yes;
  textui::CloseWindow(windows);
  textui::CloseWindow(windows);
  return *yes;
}

core::Result<bool> QuitDialog(textui::WindowStack& windows) {
  textui::OpenWindow(windows, Dialog({.top = 16, .left = 25, .height = 4, .width = 30}));
  textui::DrawTitle(windows, 2, "[ QUIT?  Please Confirm ]");
  core::Result<bool> yes = ChoseYes(windows);
  if (!yes.ok()) return yes;
  if (!*yes) {
    textui::CloseWindow(windows);
    return false;
  }
  textui::CloseWindow(windows);
  textui::CloseWindow(windows);
  if (core::Status shown = ShowExitScreen(windows); !shown.ok()) return shown;
  return true;
}

}  // namespace menu
