#pragma once
#include <string>

#include "core/status.h"
#include "platform/host.h"
#include "stats/run_settings.h"
#include "store/data_folder.h"
#include "store/user_list.h"
#include "textui/window_state.h"

// The menu's actions, one per item; each returns to `MenuLoop` with the menu
// window open, except where said otherwise. What an action cannot go on
// from (a signal, a keyboard that is gone, a failure, the wait for the data
// folder given up) is its status, handed back at once with the screen as it
// stands.
namespace menu {

// The background, the menu window and its title, as the menu starts.
void DrawMenuScreen(textui::WindowStack& windows);

// Actions that change the data folder hold it (`folder`, released while
// the menu runs) for that change alone: the wait for its lock shows on the
// status line, and Esc gives it up.
// The list is the folder's (folder.tables().users).
core::Status AddUserNames(platform::Host& host, store::DataFolder& folder);              // item 1
core::Status ViewUserNames(textui::WindowStack& windows, const store::UserList& users);  // item 2
core::Status PrintUserNames(platform::Host& host, const store::UserList& users,
                            const stats::RunSettings& settings);  // item 3
// Item 4: the menu window is closed; the shell runs; the menu screen is
// drawn anew with the bar on item 1, as at the start of the menu. A shell
// that cannot be started ends the program (location 520).
core::Status DropToDosShell(textui::WindowStack& windows);
core::Status DeleteUserNameDialog(platform::Host& host, store::DataFolder& folder);  // item 5
// Item 7: the warning and its confirmation; true when the sysop chose to
// reset, which the menu then does.
core::Result<bool> StartDateResetDialog(textui::WindowStack& windows);
// Item 8: true when the sysop confirmed and the exit screen is shown; on
// "No." the menu goes on.
core::Result<bool> QuitDialog(textui::WindowStack& windows);

core::Status ShowExitScreen(textui::WindowStack& windows);

// The whole printout of the list as the printer receives it: page headers,
// entry lines, form feeds, CR LF line ends.
std::string ListPrintout(const store::UserList& users);

// The released data folder held for one action's change, the wait shown on
// the status line; Esc gives the wait up (WaitGivenUp).
core::Result<store::FolderHold> HoldForTheAction(platform::Host& host, store::DataFolder& folder);

// PELTRANO.LST backed up and written anew from the list (nothing when the
// list is empty), with its progress on the status line: one commit of the
// folder held, together with what its change already holds (a deletion).
// Without `backUp`, PELTRANO.BAK stays (this dialogue's first save made it).
core::Status SaveUserList(platform::Host& host, const store::UserList& users, store::FolderHold& hold,
                          bool backUp = true);
// The same without a word on the status line: a name is saved before it is
// shown as assigned.
core::Status CommitUserList(const store::UserList& users, store::FolderHold& hold, bool backUp);
// The save's progress texts alone, for a list that each name's commit has
// saved already: the dialogue ends as a save ends.
core::Status ShowListSaved(platform::Host& host, const store::UserList& users);

// The menu's status line: PCBOARD.DAT, the caller log, the positions.
void ShowStatusInfo(platform::Console& console, const std::string& pcbDatPath, const std::string& callerLogPath,
                    const store::UserList& users);

}  // namespace menu
