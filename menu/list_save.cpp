// PELTRANO.LST written anew at the end of the add and delete dialogs, its
// progress on the status line between the steps.
#include "core/interaction.h"
#include "menu/lock_wait_display.h"
#include "menu/menu_actions.h"
#include "platform/host.h"
#include "store/user_list.h"
#include "textui/attributes.h"
#include "textui/status_line.h"

namespace menu {
namespace {

// Every step of the save is written in the status line's colours; the
// writer goes on after "Writing new Peltrano.Lst file ..".
textui::StatusLineWriter ShowSaveBegins(platform::Console& console) {
  textui::ClearStatusLine(console);
  textui::StatusLineWriter(console, 3, textui::Attr::kStatus).WriteLine("Backing up Peltrano.Lst");
  textui::StatusLineWriter progress(console, 3, textui::Attr::kStatus);
  progress.Write("Writing new Peltrano.Lst file ..");
  return progress;
}

core::Status ShowSaveDone(platform::Host& host, textui::StatusLineWriter& progress) {
  progress.WriteLine("Done!");
  return core::PauseSeconds(host, 1);
}

}  // namespace

core::Result<store::FolderHold> HoldForTheAction(platform::Host& host, store::DataFolder& folder) {
  return folder.HoldForOneChange(EscGivesUpTheWait(host));
}

core::Status SaveUserList(platform::Host& host, const store::UserList& users, store::FolderHold& hold, bool backUp) {
  if (users.empty()) return hold.Commit();
  textui::StatusLineWriter progress = ShowSaveBegins(host.console());
  // The old list becomes PELTRANO.BAK and the new one takes its place in
  // one change: a failure on the way leaves both files as they were.
  store::WriteUserList(users, hold.Change(), backUp);
  if (core::Status committed = hold.Commit(); !committed.ok()) return committed;
  return ShowSaveDone(host, progress);
}

core::Status ShowListSaved(platform::Host& host, const store::UserList& users) {
  if (users.empty()) return {};
  textui::StatusLineWriter progress = ShowSaveBegins(host.console());
  return ShowSaveDone(host, progress);
}

core::Status CommitUserList(const store::UserList& users, store::FolderHold& hold, bool backUp) {
  store::WriteUserList(users, hold.Change(), backUp);
  return hold.Commit();
}

void ShowStatusInfo(platform::Console& console, const std::string& pcbDatPath, const std::string& callerLogPath,
                    const store::UserList& users) {
  textui::ShowStatusInfo(console, pcbDatPath, callerLogPath, users.size());
}

}  // namespace menu
