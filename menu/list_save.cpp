// PELTRANO.LST written anew at the end of the add and delete dialogs, its
// progress on the status line between the steps.
#include "core/data_folder_lock.h"
#include "core/interaction.h"
#include "menu/lock_wait_display.h"
#include "menu/menu_actions.h"
#include "platform/host.h"
#include "store/user_list.h"
#include "textui/attributes.h"
#include "textui/status_line.h"

namespace menu {

namespace {

core::Result<core::DataFolderLock> HoldTheFolder(store::RunData& run) {
  return core::DataFolderLock::Take(run.host(), run.folderHolds, menu::LockWaitOnStatusLine(run.host()),
                                    menu::EscGivesUpTheWait(run.host()));
}

}  // namespace

core::Status SaveUserList(store::RunData& run, bool backUp) {
  store::FolderChange change(run.host().files());
  return SaveUserList(run, change, backUp);
}

core::Status SaveUserList(store::RunData& run, store::FolderChange& change, bool backUp) {
  const store::UserList& users = run.users;
  core::Result<core::DataFolderLock> folderLock = HoldTheFolder(run);
  if (!folderLock.ok()) return folderLock.status();
  if (users.empty()) return store::CommitChange(change, run.folderHolds);
  platform::Console& console = run.host().console();
  textui::ClearStatusLine(console);
  // Every step of the save is written in the status line's colours.
  textui::StatusLineWriter(console, 3, textui::Attr::kStatus).WriteLine("Backing up Peltrano.Lst");
  // The old list becomes PELTRANO.BAK and the new one takes its place in
  // one change: a failure on the way leaves both files as they were.
  store::WriteUserList(users, change, backUp);
  textui::StatusLineWriter progress(console, 3, textui::Attr::kStatus);
  progress.Write("Writing new Peltrano.Lst file ..");
  if (core::Status committed = store::CommitChange(change, run.folderHolds); !committed.ok()) return committed;
  progress.WriteLine("Done!");
  return core::PauseSeconds(run.host(), 1);
}

core::Status CommitUserList(store::RunData& run, bool backUp) {
  core::Result<core::DataFolderLock> folderLock = HoldTheFolder(run);
  if (!folderLock.ok()) return folderLock.status();
  store::FolderChange change(run.host().files());
  store::WriteUserList(run.users, change, backUp);
  return store::CommitChange(change, run.folderHolds);
}

void ShowStatusInfo(const store::RunData& run) {
  textui::ShowStatusInfo(run.host().console(), run.pcbDatPath, run.callerLogPath, run.users.size());
}

}  // namespace menu
