// Item 1: the sysop adds names one after another. Each name is in
// PELTRANO.LST before it is shown as assigned, so that neither a terminal
// that goes away nor a signal at the next prompt loses it; the save with
// its progress on the status line follows when the sysop has finished.
#include "core/data_folder_lock.h"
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
  if (users.capacity() < kMostPositions)
    return "List full!  Raise the user limit (line 2) in PELTRANO.DAT";
  return "List full!  999 names is the most it can hold";
}

constexpr const char* kQuoteRefused = "Name may not hold a double quote (\")!";

// The save that ends the dialogue, with its progress on the status line.
// Every name it placed is saved already: when the sysop gives up waiting
// for the folder (Esc), nothing is lost.
void SaveAtTheEnd(store::RunData& run, bool backedUp) {
  try {
    SaveUserList(run, !backedUp);
  } catch (const core::LockWaitGivenUp&) {
  }
}

// One pass: a name typed, confirmed and placed. Returns false when the
// dialogue is over. `backedUp`: this dialogue's first save has made
// PELTRANO.BAK, which the later ones leave as it is.
bool AddOneName(store::RunData& run, bool& backedUp) {
  store::UserList& users = run.users;
  std::string name = PromptUserName(run.host());
  ShowStatusMessage(run.host(), "Is this correct [Y/n] ? " + name);
  Answer answer = WaitYesNo(run.host(), true);
  if (answer == Answer::kEsc) return false;  // this name is not added; the earlier ones are saved already
  if (answer == Answer::kNo) return true;

  const store::UserList before = users;
  store::AddResult result = users.Add(name);
  switch (result.outcome) {
    case store::AddOutcome::kAlreadyListed:
      RefuseOnStatusLine(run.host(), "Name already in list!", 2);
      return true;
    case store::AddOutcome::kNameRefused:
      RefuseOnStatusLine(run.host(), kQuoteRefused, 2);
      return true;
    case store::AddOutcome::kListFull:
      // Asking for more names would only refuse each of them; the names this
      // dialogue did place are saved as after "N" to "Enter more?".
      RefuseOnStatusLine(run.host(), ListFullMessage(users), 3);
      SaveAtTheEnd(run, backedUp);
      return false;
    case store::AddOutcome::kTookFreePosition:
    case store::AddOutcome::kAppended:
      break;
  }
  try {
    CommitUserList(run, !backedUp);
  } catch (const core::LockWaitGivenUp&) {
    users = before;  // the name is not added; those before it are saved
    throw;
  }
  backedUp = true;
  ShowStatusMessage(run.host(), result.outcome == store::AddOutcome::kTookFreePosition
                                    ? "Number " + result.fileNumber + " reassigned to " + name
                                    : name + " assigned number " + result.fileNumber);
  platform::Console& console = run.host().console();
  console.Locate(textui::kStatusRow, 50);
  textui::UseColours(console, textui::Attr::kStatusMessage);
  console.WriteLine("| Enter more? [Y/N]");
  if (WaitYesNo(run.host(), false) == Answer::kYes) return true;
  SaveAtTheEnd(run, backedUp);
  return false;
}

}  // namespace

void AddUserNames(store::RunData& run) {
  ScreenOutsideStatusLine screen(run.host());
  bool backedUp = false;
  while (AddOneName(run, backedUp)) {
  }
  screen.Restore();
}

}  // namespace menu
