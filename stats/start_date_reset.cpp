#include "stats/start_date_reset.h"

#include <string>

#include "core/data_folder_lock.h"
#include "core/status.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "platform/host.h"
#include "stats/lock_wait_display.h"
#include "store/global_conf.h"
#include "store/position_file.h"
#include "store/start_date_file.h"
#include "textui/status_line.h"
#include "textui/status_row.h"
#include "textui/prompt_input.h"

namespace stats {
namespace {

constexpr int kRow = textui::kStatusRow;
constexpr const char* kDatePrompt = "Enter Start Date <MM-DD-YEAR> ";
constexpr const char* kTooShort = "Not enough characters!  Must be in the format MM-DD-YEAR";

core::Result<std::string> AskDate(platform::Host& host) {
  host.console().Locate(kRow, 2);
  core::Result<std::string> reply = textui::PromptInput(host, kDatePrompt);
  if (reply.ok() && reply->empty()) return host.clock().Today();
  return reply;
}

// The DOS program checked only the length of the first reply and took the
// second as typed, so "2026-12-01" or "12-22-99" became the start date and
// every report's day count went wrong. Each reply must be a real date in
// the form MM-DD-YYYY (an empty one is today's); any other gets the
// message and the prompt again.
core::Result<std::string> NewStartDate(platform::Host& host, bool menuMode) {
  if (!menuMode) return host.clock().Today();
  platform::Console& console = host.console();
  for (;;) {
    core::Result<std::string> date = AskDate(host);
    if (!date.ok() || store::IsStartDate(*date)) return date;
    textui::ClearStatusLine(console);
    core::Beep(host);
    console.Locate(kRow, 2);
    console.WriteLine(kTooShort);
    if (core::Status paused = core::PauseSeconds(host, 2); !paused.ok()) return paused;
    textui::ClearStatusLine(console);
  }
}

}  // namespace

core::Status ResetStartDate(store::RunData& run, store::FolderChange& change, ResetCommit commit) {
  platform::Host& host = run.host();
  platform::Console& console = host.console();
  textui::ClearStatusLine(console);
  core::Result<std::string> startDate = NewStartDate(host, run.menuMode);
  if (!startDate.ok()) return startDate.status();
  // The folder is locked once the date is typed, not while the sysop types;
  // in the menu, Esc gives up the wait, and then nothing has changed.
  core::Result<core::DataFolderLock> folderLock = core::DataFolderLock::Take(
      host, run.folderHolds, LockWaitOnStatusLine(host),
      run.menuMode ? EscGivesUpTheWait(host) : core::LockWaitGiveUp());
  if (!folderLock.ok()) return folderLock.status();
  run.startDateFile.startDate = *startDate;

  console.Locate(kRow, 2);
  console.Write("Writing new Date file ..");
  // The limits are written as used: a 0 read from the file is written as
  // its default.
  store::WriteStartDateFile(run.startDateFile, change, core::loc::kDatRewrite);

  console.Write("Done!  Deleting user stats ..");
  // A user who never called has no statistics file, a first run no
  // PELTRANO.CNF: deleting what is not there is no failure.
  for (int index = 0; index < run.users.size(); ++index)
    change.Delete(store::HostNameOf(change.files(), run.users.StatsFileName(index)), core::loc::kResetDelete);
  change.Delete(store::HostNameOf(change.files(), store::kConfFile), core::loc::kResetDelete);
  // What the runs with /I counted goes with the counts: the next one counts
  // every caller log from its start, as a run without /I does.
  change.Delete(store::HostNameOf(change.files(), store::kPositionFileName), core::loc::kResetDelete);
  if (commit == ResetCommit::kNow)
    if (core::Status committed = store::CommitChange(change); !committed.ok()) return committed;
  run.globalConf.Clear();
  console.WriteLine("Done!");
  return {};
}

}  // namespace stats
