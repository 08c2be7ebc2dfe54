// Item 1: the sysop adds names one after another. Each name is in
// PELTRANO.LST before it is shown as assigned, so that neither a terminal
// that goes away nor a signal at the next prompt loses it; when the sysop
// has finished, the save's progress is shown on the status line, as when
// the list was saved once at the dialogue's end.
#include "menu/menu_actions.h"
#include "menu/status_dialog.h"
#include "platform/host.h"
#include "store/user_list.h"
#include "textui/attributes.h"
#include "textui/status_row.h"

namespace menu {
namespace {

constexpr int kMostPositions = 999;  // file numbers have three digits

// A full list cannot take the name; the sysop learns what to do about it.
std::string ListFullMessage(const store::UserList& users) {
  if (users.capacity() < kMostPositions) return "List full!  Raise the user limit (line 2) in PELTRANO.DAT";
  return "List full!  999 names is the most it can hold";
}

constexpr const char* kQuoteRefused = "Name may not hold a double quote (\")!";

// The save that ends the dialogue, with its progress on the status line.
// Every name it placed is saved already, each by its own commit: then the
// progress alone is shown. A dialogue that placed none (the list was full)
// saves the list as its one commit; when the sysop gives up waiting for the
// folder (Esc), nothing is lost.
core::Status SaveAtTheEnd(platform::Host& host, store::DataFolder& folder, bool backedUp) {
  if (backedUp) return ShowListSaved(host, folder.tables().users);
  core::Result<store::FolderHold> hold = HoldForTheAction(host, folder);
  if (!hold.ok()) return hold.status().givenUp() ? core::Status() : hold.status();
  return SaveUserList(host, folder.tables().users, *hold);
}

core::Status CommitTheName(platform::Host& host, store::DataFolder& folder, bool backUp) {
  core::Result<store::FolderHold> hold = HoldForTheAction(host, folder);
  if (!hold.ok()) return hold.status();
  return CommitUserList(folder.tables().users, *hold, backUp);
}

// One pass: a name typed, confirmed and placed. Returns false when the
// dialogue is over. `backedUp`: this dialogue's first save has made
// PELTRANO.BAK, which the later ones leave as it is.
core::Result<bool> AddOneName(platform::Host& host, store::DataFolder& folder, bool& backedUp) {
  store::UserList& users = folder.tables().users;
  core::Result<std::string> typed = PromptUserName(host);
  if (!typed.ok()) return typed.status();
  const std::string& name = *typed;
  ShowStatusMessage(host, "Is this correct [Y/n] ? " + name);
  core::Result<Answer> answer = WaitYesNo(host, true);
  if (!answer.ok()) return answer.status();
  if (*answer == Answer::kEsc) return false;  // this name is not added; the earlier ones are saved already
  if (*answer == Answer::kNo) return true;

  const store::UserList before = users;
  store::AddResult result = users.Add(name);
  switch (result.outcome) {
    case store::AddOutcome::kAlreadyListed:
      if (core::Status shown = RefuseOnStatusLine(host, "Name already in list!", 2); !shown.ok()) return shown;
      return true;
    case store::AddOutcome::kNameRefused:
      if (core::Status shown = RefuseOnStatusLine(host, kQuoteRefused, 2); !shown.ok()) return shown;
      return true;
    case store::AddOutcome::kListFull:
      // Asking for more names would only refuse each of them; the names this
      // dialogue did place are saved as after "N" to "Enter more?".
      if (core::Status shown = RefuseOnStatusLine(host, ListFullMessage(users), 3); !shown.ok()) return shown;
      if (core::Status saved = SaveAtTheEnd(host, folder, backedUp); !saved.ok()) return saved;
      return false;
    case store::AddOutcome::kTookFreePosition:
    case store::AddOutcome::kAppended: break;
  }
  // The folder is held for the name's commit alone, not while the sysop
  // answers.
  if (core::Status committed = CommitTheName(host, folder, !backedUp); !committed.ok()) {
    if (committed.givenUp()) users = before;  // the name is not added; those before it are saved
    return committed;
  }
  backedUp = true;
  ShowStatusMessage(host, result.outcome == store::AddOutcome::kTookFreePosition
                              ? "Number " + result.fileNumber + " reassigned to " + name
                              : name + " assigned number " + result.fileNumber);
  platform::Console& console = host.console();
  console.Locate(textui::kStatusRow, 50);
  textui::UseColours(console, textui::Attr::kStatusMessage);
  console.WriteLine("| Enter more? [Y/N]");
  core::Result<Answer> more = WaitYesNo(host, false);
  if (!more.ok()) return more.status();
  if (*more == Answer::kYes) return true;
  if (core::Status saved = SaveAtTheEnd(host, folder, backedUp); !saved.ok()) return saved;
  return false;
}

}  // namespace

core::Status AddUserNames(platform::Host& host, store::DataFolder& folder) {
  ScreenOutsideStatusLine screen(host);
  bool backedUp = false;
  for (;;) {
    core::Result<bool> more = AddOneName(host, folder, backedUp);
    if (!more.ok()) return more.status();
    if (!*more) break;
  }
  screen.Restore();
  return {};
}

}  // namespace menu
