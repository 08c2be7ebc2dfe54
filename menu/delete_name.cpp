// Item 5: one name is stopped being monitored; its statistics file goes at
// once, the list file is written after the deletion.
#include "core/data_folder_lock.h"
#include "core/interaction.h"
#include "menu/lock_wait_display.h"
#include "menu/menu_actions.h"
#include "menu/status_dialog.h"
#include "platform/host.h"
#include "store/user_list.h"
#include "textui/attributes.h"

namespace menu {

void DeleteUserNameDialog(store::RunData& run) {
  ScreenOutsideStatusLine screen(run.host());
  std::string name;
  for (;;) {
    name = PromptUserName(run.host());
    ShowStatusMessage(run.host(), "Is this correct [Y/n] ? " + name);
    Answer answer = WaitYesNo(run.host(), true);
    if (answer == Answer::kEsc) {
      screen.Restore();
      return;
    }
    if (answer == Answer::kYes) break;
  }
  core::DataFolderLock folderLock(run.host(), run.folderHolds, menu::LockWaitOnStatusLine(run.host()),
                                  menu::EscGivesUpTheWait(run.host()));
  BeginStatusText(run.host());
  platform::Console& console = run.host().console();
  textui::UseColours(console, textui::Attr::kStatusMessage);
  console.Write("Deleting User ..");
  // The statistics file goes with the list's save, in one change.
  store::FolderChange change(run.host().files());
  if (store::DeleteUserName(run.users, name, change) == store::DeleteOutcome::kDeleted) {
    textui::UseColours(console, textui::Attr::kStatusMessage);
    console.WriteLine("Done!");
    core::PauseSeconds(run.host(), 1);
    SaveUserList(run, change);
  } else {
    core::Beep(run.host());
    textui::UseColours(console, textui::Attr::kStatusMessage);
    console.WriteLine("Name not found in list!");
    core::PauseSeconds(run.host(), 4);
  }
  screen.Restore();
}

}  // namespace menu
