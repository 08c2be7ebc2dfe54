#include "store/start_date_reset.h"

#include <string>

#include "core/error_trap.h"
#include "core/files.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/state.h"
#include "platform/host.h"
#include "store/global_conf.h"
#include "store/start_date_file.h"
#include "store/status_line.h"
#include "store/user_list.h"
#include "textui/status_row.h"

namespace store {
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
std::string NewStartDate() {
  if (!core::State().MenuMode) return platform::TheHost().clock().Today();
  std::string date = AskDate();
  if (date.size() == kDateLength) return date;
  ClearStatusLine();
  core::Beep();
  Console().Locate(kRow, 2);
  Console().WriteLine(kTooShort);
  core::PauseSeconds(2);
  ClearStatusLine();
  return AskDate();
}

void DeleteTolerantly(const std::string& fileName) {
  core::BeginTolerant();
  core::DeleteFile(fileName, core::loc::kResetDelete);
  core::EndTolerantFailed();
}

int WithDefault(int limit, int fallback) { return limit == 0 ? fallback : limit; }

}  // namespace

void ResetStartDate() {
  core::ProgramState& s = core::State();
  ClearStatusLine();
  s.StartDate = NewStartDate();

  Console().Locate(kRow, 2);
  Console().Write("Writing new Date file ..");
  s.MaxUsers = WithDefault(s.MaxUsers, kDefaultMaxUsers);
  s.MaxUserConfs = WithDefault(s.MaxUserConfs, kDefaultMaxUserConfs);
  s.MaxGlobalConfs = WithDefault(s.MaxGlobalConfs, kDefaultMaxGlobalConfs);
  WriteStartDateFile(core::loc::kDatRewrite);

  Console().Write("Done!  Deleting user stats ..");
  for (int position = 1; position <= s.UserCount; ++position)
    DeleteTolerantly(StatsFileName(position));
  DeleteTolerantly(kConfFile);
  for (int entry = 1; entry <= s.GlobalConfCount; ++entry) s.GlobalConf[entry] = {};
  s.GlobalConfCount = 0;
  Console().WriteLine("Done!");
}

}  // namespace store
