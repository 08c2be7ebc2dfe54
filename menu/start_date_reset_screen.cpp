#include "menu/start_date_reset_screen.h"

#include <string>

#include "core/interaction.h"
#include "menu/lock_wait_display.h"
#include "platform/host.h"
#include "store/start_date_file.h"
#include "textui/attributes.h"
#include "textui/prompt_input.h"
#include "textui/status_line.h"
#include "textui/status_row.h"

namespace menu {
namespace {

constexpr int kRow = textui::kStatusRow;
constexpr int kColumn = textui::kStatusFirstColumn;
constexpr const char* kDatePrompt = "Enter Start Date <MM-DD-YEAR> ";
constexpr const char* kTooShort = "Not enough characters!  Must be in the format MM-DD-YEAR";

core::Result<std::string> AskDate(platform::Host& host) {
  host.console().Locate(kRow, kColumn);
  textui::UseColours(host.console(), textui::Attr::kStatus);
  core::Result<std::string> reply = textui::PromptInput(host, kDatePrompt);
  if (reply.ok() && reply->empty()) return host.clock().Today();
  return reply;
}

// Each reply must be a real date in the form MM-DD-YYYY (an empty one is
// today's); any other, the first or a later one, gets the message and the
// prompt again, so that no "2026-12-01" or "12-22-99" becomes the start
// date and puts every report's day count wrong.
core::Result<std::string> NewStartDate(platform::Host& host, bool menuMode) {
  if (!menuMode) return host.clock().Today();
  platform::Console& console = host.console();
  for (;;) {
    core::Result<std::string> date = AskDate(host);
    if (!date.ok() || store::IsStartDate(*date)) return date;
    textui::ClearStatusLine(console);
    core::Beep(host);
    console.Locate(kRow, kColumn);
    textui::UseColours(console, textui::Attr::kStatus);
    console.WriteLine(kTooShort);
    if (core::Status paused = core::PauseSeconds(host, 2); !paused.ok()) return paused;
    textui::ClearStatusLine(console);
  }
}

// The reset's steps written one after the other on the status line, in
// its colours.
class ResetOnStatusLine : public stats::ResetProgress {
 public:
  explicit ResetOnStatusLine(platform::Console& console) : steps_(console, kColumn, textui::Attr::kStatus) {}
  void DateFileWriting() override { steps_.Write("Writing new Date file .."); }
  void StatisticsDeleting() override { steps_.Write("Done!  Deleting user stats .."); }
  void ResetDone() override { steps_.WriteLine("Done!"); }

 private:
  textui::StatusLineWriter steps_;
};

}  // namespace

core::Status ResetStartDateOnStatusLine(platform::Host& host, store::DataFolder& folder, bool menuMode) {
  textui::ClearStatusLine(host.console());
  core::Result<std::string> startDate = NewStartDate(host, menuMode);
  if (!startDate.ok()) return startDate.status();
  ResetOnStatusLine progress(host.console());
  if (folder.state() == store::DataFolder::State::kHeld)
    return stats::ResetStartDate(folder.tables(), folder.Change(), *startDate, progress,
                                 menuMode ? stats::CommitNow([&] { return folder.Commit(); }) : stats::CommitNow());
  // Not while the sysop types: once the date is typed. Esc gives up the
  // wait, and then nothing has changed.
  core::Result<store::FolderHold> hold = folder.HoldForOneChange(EscGivesUpTheWait(host));
  if (!hold.ok()) return hold.status();
  return stats::ResetStartDate(folder.tables(), hold->Change(), *startDate, progress, [&] { return hold->Commit(); });
}

}  // namespace menu
