#include "app/startup.h"

#include <new>

#include "app/help_screen.h"
#include "core/command_line.h"
#include "core/error_trap.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "menu/main_menu.h"
#include "platform/host.h"
#include "stats/pcboard_config.h"
#include "stats/start_date_reset.h"
#include "stats/statistics_run.h"
#include "store/global_conf.h"
#include "store/run_data.h"
#include "store/start_date_file.h"
#include "textui/status_line.h"
#include "textui/window_state.h"

namespace app {
namespace {

constexpr const char* kMenuNeedsTerminal =
    "The menu (/M) needs a terminal on standard input and output; start it from a terminal, "
    "or leave out /M for a statistics run.";

core::RunOutcome StartUp(store::RunData& run, const std::string& commandTail) {
  textui::CreateWindowStack();
  // The border colour port has no meaning on this host.
  core::Switches switches = core::ParseSwitches(core::UpperCase(commandTail));
  if (switches.help) {
    core::RunOutcome help;
    for (const char* line : kHelpScreen) core::ShowEndLine(help, line);
    return help;
  }
  if (!switches.hasPcbDat) return core::EndWithLine(core::exit_status::kUsage, kUsageLine);
  run.PcbDatPath = switches.pcbDatPath;
  if (switches.menu && !platform::TheHost().display().Interactive())
    return core::EndWithLine(core::exit_status::kFailed, kMenuNeedsTerminal);

  if (auto failure = stats::ReadPcbConfig(run)) return core::EndWithLine(core::exit_status::kFailed, *failure);
  run.Dat = store::LoadOrCreateStartDateFile();
  run.CreateTables();
  platform::TheHost().console().ClearScreen();
  LoadUserList(run.Users);
  store::LoadGlobalConf(run.GlobalConf);
  run.MenuMode = switches.menu;
  if (switches.reset) stats::ResetStartDate(run);
  if (run.MenuMode && menu::MenuStart(run) == menu::MenuResult::kQuit) return {core::exit_status::kDone, {}};
  return stats::RunStatistics(run);
}

}  // namespace

void LoadUserList(store::UserList& users) {
  platform::Console& console = platform::TheHost().console();
  textui::ClearStatusLine();
  console.Locate(textui::kStatusLineRow, 3);
  console.Write("Reading Peltrano.Lst file ..");
  if (!users.Load()) return;
  console.WriteLine("Done!");
  core::PauseSeconds(1);
}

core::RunOutcome RunProgram(const std::string& commandTail) {
  store::RunData run;
  return RunProgram(commandTail, run);
}

core::RunOutcome RunProgram(const std::string& commandTail, store::RunData& run) {
  auto trapped = [&](const core::FatalError& error) {
    return core::ReportFatalError(error, {run.LogLineNumber, run.CallerLogPath});
  };
  try {
    return StartUp(run, commandTail);
  } catch (const core::FatalError& error) {
    return trapped(error);
  } catch (const std::bad_alloc&) {
    return trapped({platform::err::kOutOfMemory, core::loc::kOutOfMemory});
  }
}

}  // namespace app
