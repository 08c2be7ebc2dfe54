#include "stats/start_date_reset.h"

#include <string>

#include "core/error_trap.h"
#include "core/files.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "platform/host.h"
#include "store/global_conf.h"
#include "store/start_date_file.h"
#include "textui/status_line.h"
#include "textui/status_row.h"

namespace stats {
namespace {

constexpr int kRow = textui::kStatusRow;
constexpr std::size_t kDateLength = 10;
constexpr const char* kDatePrompt = "Enter Start Date <MM-DD-YEAR> ";
constexpr const char* kTooShort = "Not enough characters!  Must be in the format MM-DD-YEAR";

platform::Console& Console() { return platform::TheHost().console(); }

std::string AskDate() {
  Console().Locate(kRow, 2);
  std::string reply = core::PromptInput(kDatePrompt);
  return reply.empty() ? platform::TheHost().clock().Today() : reply;
}

// Only the length of the first reply is checked; the second is taken as
// typed.
std::string NewStartDate(bool menuMode) {
  if (!menuMode) return platform::TheHost().clock().Today();
  std::string date = AskDate();
  if (date.size() == kDateLength) return date;
  textui::ClearStatusLine();
  core::Beep();
  Console().Locate(kRow, 2);
  Console().WriteLine(kTooShort);
  core::PauseSeconds(2);
  textui::ClearStatusLine();
  return AskDate();
}

// Tolerated: a user who never called has no statistics file, a first run
// no PELTRANO.CNF.
void DeleteTolerantly(const std::string& fileName) {
  core::Tolerate(core::DeleteFile(fileName, core::loc::kResetDelete));
}

}  // namespace

void ResetStartDate(store::RunData& run) {
  textui::ClearStatusLine();
  run.Dat.StartDate = NewStartDate(run.MenuMode);

  Console().Locate(kRow, 2);
  Console().Write("Writing new Date file ..");
  // The limits are written as used: a 0 read from the file is written as
  // its default.
  core::RaiseIfFailed(store::WriteStartDateFile(run.Dat, core::loc::kDatRewrite));

  Console().Write("Done!  Deleting user stats ..");
  for (int index = 0; index < run.Users.size(); ++index) DeleteTolerantly(run.Users.StatsFileName(index));
  DeleteTolerantly(store::kConfFile);
  run.GlobalConf.Clear();
  Console().WriteLine("Done!");
}

}  // namespace stats
