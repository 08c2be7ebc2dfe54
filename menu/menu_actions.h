#pragma once
#include <string>

// The menu's actions, one per item; each returns to MenuLoop with the menu
// window open, except where said otherwise.
namespace menu {

// The background, the menu window and its title (MenuStart, steps 1 and 2).
void DrawMenuScreen();

void AddUserNames();        // item 1
void ViewUserNames();       // item 2
void PrintUserNames();      // item 3
// Item 4: the menu window is closed; the shell runs; the menu screen is
// drawn anew with the bar on item 1, as MenuStart does.
void DropToDosShell();
void DeleteUserNameDialog();  // item 5
[[noreturn]] void ExecuteProgramNow();  // item 6
void StartDateResetDialog();  // item 7
// Item 8: on "Yes" the exit screen ends the program; on "No." it returns.
void QuitDialog();

[[noreturn]] void ShowExitScreen();

// The whole printout of UserList as the printer receives it: page headers,
// entry lines, form feeds, CR LF line ends.
std::string ListPrintout();

}  // namespace menu
