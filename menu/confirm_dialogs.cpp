// Items 7 and 8 ask before they act: a "Yes" / "No." choice in a dialog window.
#include "menu/menu_actions.h"
#include "menu/status_dialog.h"
#include "stats/start_date_reset.h"
#include "textui/selection_bar.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace menu {
namespace {

const char* const kResetWarning[] = {
    "  WARNING!  Resetting the Start Date will also erase the",
    "            User and Global Stats to date, effectively",
    "            starting you over from scratch statistically",
    "            (Your list of User Names remains intact)",
};

// The dialog's window is open; Esc answers "No.".
bool ChoseYes() {
  textui::WindowState& w = textui::Win();
  w.MenuItems[1] = "Yes";
  w.MenuItems[2] = "No.";
  w.MenuCount = 2;
  w.MenuDefault = 1;
  textui::WMENU();
  return w.MenuChoice == 1;
}

int DialogColours() { return textui::COLATTR(15, 1); }

}  // namespace

void StartDateResetDialog(store::RunData& run) {
  textui::Win().MenuChoice = 0;
  textui::WOPEN(2, 6, 7, 64, DialogColours(), 3, 2, 1);
  textui::WTITLE(1, "[ RESET Start Date and Stats ]");
  int row = 2;
  for (const char* line : kResetWarning) textui::WPRINT(row++, 1, line);
  textui::WOPEN(16, 25, 4, 33, DialogColours(), 3, 2, 1);
  textui::WTITLE(2, "[ PROCEED? Please Confirm ]");
  bool yes = ChoseYes();
  textui::WCLOSE();
  textui::WCLOSE();
  if (yes) {
    // The date is typed on the status line, which may run over the screen.
    ScreenOutsideStatusLine screen;
    stats::ResetStartDate(run);
    screen.Restore();
  }
  textui::Win().MenuDefault = 7;
}

bool QuitDialog() {
  textui::Win().MenuChoice = 0;
  textui::WOPEN(16, 25, 4, 30, DialogColours(), 3, 2, 1);
  textui::WTITLE(2, "[ QUIT?  Please Confirm ]");
  if (ChoseYes()) {
    textui::WCLOSE();
    textui::WCLOSE();
    ShowExitScreen();
    return true;
  }
  textui::WCLOSE();
  textui::Win().MenuDefault = 8;
  return false;
}

}  // namespace menu
