// PELTRANO.LST written anew at the end of the add and delete dialogs, its
// progress on the status line between the steps.
#include "core/data_folder_lock.h"
#include "core/error_trap.h"
#include "core/files.h"
#include "core/interaction.h"
#include "menu/menu_actions.h"
#include "platform/host.h"
#include "stats/lock_wait_display.h"
#include "textui/status_line.h"

namespace menu {

void SaveUserList(const store::UserList& users) {
  if (users.empty()) return;
  core::DataFolderLock folderLock(stats::LockWaitOnStatusLine());
  platform::Console& console = platform::TheHost().console();
  textui::ClearStatusLine();
  console.Locate(textui::kStatusRow, 3);
  console.WriteLine("Backing up Peltrano.Lst");

  // The new list is complete in its temporary file before the old one is
  // moved to PELTRANO.BAK, so a failed write leaves both files as they were.
  core::OutputFile file;
  core::RaiseIfFailed(users.WritePending(file));
  store::BackUpUserList();
  console.Locate(textui::kStatusRow, 3);
  console.Write("Writing new Peltrano.Lst file ..");
  core::RaiseIfFailed(file.Close());
  console.WriteLine("Done!");
  core::PauseSeconds(1);
}

void ShowStatusInfo(const store::RunData& run) {
  textui::ShowStatusInfo(run.PcbDatPath, run.CallerLogPath, run.Users.size());
}

}  // namespace menu
