// Item 5: one name is stopped being monitored; its statistics file goes at
// once, the list file is written after the deletion.
#include "core/interaction.h"
#include "menu/menu_actions.h"
#include "menu/status_dialog.h"
#include "platform/host.h"
#include "store/user_list.h"
#include "textui/attributes.h"
#include "textui/status_line.h"

namespace menu {

core::Status DeleteUserNameDialog(platform::Host& host, store::DataFolder& folder) {
  store::UserList& users = folder.tables().users;
  ScreenOutsideStatusLine screen(host);
  std::string name;
  for (;;) {
    core::Result<std::string> typed = PromptUserName(host);
    if (!typed.ok()) return typed.status();
    name = *typed;
    ShowStatusMessage(host, "Is this correct [Y/n] ? " + name);
    core::Result<Answer> answer = WaitYesNo(host, true);
    if (!answer.ok()) return answer.status();
    if (*answer == Answer::kEsc) {
      screen.Restore();
      return {};
    }
    if (*answer == Answer::kYes) break;
  }
  core::Result<store::FolderHold> hold = HoldForTheAction(host, folder);
  if (!hold.ok()) return hold.status();
  BeginStatusText(host);
  textui::StatusLineWriter progress(host.console(), textui::kStatusFirstColumn, textui::Attr::kStatusMessage);
  progress.Write("Deleting User ..");
  // The statistics file goes with the list's save, in one change.
  if (store::DeleteUserName(users, name, hold->Change()) == store::DeleteOutcome::kDeleted) {
    progress.WriteLine("Done!");
    if (core::Status paused = core::PauseSeconds(host, 1); !paused.ok()) return paused;
    if (core::Status saved = SaveUserList(host, users, *hold); !saved.ok()) return saved;
  } else {
    core::Beep(host);
    progress.WriteLine("Name not found in list!");
    if (core::Status paused = core::PauseSeconds(host, 4); !paused.ok()) return paused;
  }
  screen.Restore();
  return {};
}

}  // namespace menu
