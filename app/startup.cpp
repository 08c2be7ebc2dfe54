#include "app/startup.h"

#include <new>
#include <string>
#include <vector>

#include "app/help_screen.h"
#include "core/command_line.h"
#include "core/error_trap.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/version.h"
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

core::RunOutcome RefuseCommandLine(const std::string& refusal) {
  platform::TheHost().output().Err("peltrano: " + refusal + "\n" + kUsageLine + "\n");
  return {core::exit_status::kUsage, {}};
}

core::RunOutcome StartUp(store::RunData& run, const std::vector<std::string>& arguments) {
  textui::CreateWindowStack();
  // The border colour port has no meaning on this host.
  core::ParsedCommandLine parsed = core::ParseCommandLine(arguments);
  if (!parsed.refusal.empty()) return RefuseCommandLine(parsed.refusal);
  const core::CommandLineOptions& options = parsed.options;
  if (options.help) {
    core::RunOutcome help;
    for (const char* line : kHelpScreen) core::ShowEndLine(help, line);
    return help;
  }
  if (options.version) {
    platform::TheHost().output().Out("peltrano " PELTRANO_VERSION "\n");
    return {core::exit_status::kDone, {}};
  }
  if (!options.pcbDatPath) return core::EndWithLine(core::exit_status::kUsage, kUsageLine);
  run.PcbDatPath = *options.pcbDatPath;
  if (options.menu && !platform::TheHost().display().Interactive())
    return core::EndWithLine(core::exit_status::kFailed, kMenuNeedsTerminal);
  // -C: the data folder is entered before any file is read or written.
  if (options.directory) {
    if (int error = platform::TheHost().files().ChangeDirectory(*options.directory)) {
      platform::TheHost().output().Err("peltrano: cannot work in the folder " + *options.directory + ": " +
                                       platform::ErrorText(error) + "\n");
      return {core::exit_status::kFailed, {}};
    }
  }

  if (auto failure = stats::ReadPcbConfig(run)) return core::EndWithLine(core::exit_status::kFailed, *failure);
  run.Dat = store::LoadOrCreateStartDateFile();
  run.CreateTables();
  platform::TheHost().console().ClearScreen();
  LoadUserList(run.Users);
  store::LoadGlobalConf(run.GlobalConf);
  run.MenuMode = options.menu;
  if (options.reset) stats::ResetStartDate(run);
  if (run.MenuMode && menu::MenuStart(run) == menu::MenuResult::kQuit) return {core::exit_status::kDone, {}};
  return stats::RunStatistics(run);
}

}  // namespace

void LoadUserList(store::UserList& users) {
  platform::Console& console = platform::TheHost().console();
  textui::ClearStatusLine();
  console.Locate(textui::kStatusRow, 3);
  console.Write("Reading Peltrano.Lst file ..");
  if (!users.Load()) return;
  console.WriteLine("Done!");
  core::PauseSeconds(1);
}

core::RunOutcome RunProgram(const std::vector<std::string>& arguments) {
  store::RunData run;
  return RunProgram(arguments, run);
}

core::RunOutcome RunProgram(const std::vector<std::string>& arguments, store::RunData& run) {
  auto trapped = [&](const core::FatalError& error) {
    return core::ReportFatalError(error, {run.LogLineNumber, run.CallerLogPath});
  };
  try {
    return StartUp(run, arguments);
  } catch (const core::FatalError& error) {
    return trapped(error);
  } catch (const std::bad_alloc&) {
    return trapped({platform::err::kOutOfMemory, core::loc::kOutOfMemory});
  }
}

}  // namespace app
