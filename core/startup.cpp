#include "core/startup.h"

#include <new>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/error_trap.h"
#include "core/help_screen.h"
#include "core/locations.h"
#include "core/state.h"
#include "core/version.h"
#include "menu/main_menu.h"
#include "platform/host.h"
#include "stats/pcboard_config.h"
#include "stats/statistics_run.h"
#include "store/global_conf.h"
#include "store/start_date_file.h"
#include "store/start_date_reset.h"
#include "store/user_list.h"
#include "textui/window_state.h"

namespace core {
namespace {

constexpr const char* kMenuNeedsTerminal =
    "The menu (/M) needs a terminal on standard input and output; start it from a terminal, "
    "or leave out /M for a statistics run.";

void RefuseCommandLine(const std::string& refusal) {
  platform::TheHost().output().Err("peltrano: " + refusal + "\n" + kUsageLine + "\n");
  EndProgram(exit_status::kUsage);
}

[[noreturn]] void StartUp(const std::vector<std::string>& arguments) {
  ProgramState& s = State();
  textui::CreateWindowStack();
  // The border colour port has no meaning on this host.
  ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.refusal.empty()) RefuseCommandLine(parsed.refusal);
  const CommandLineOptions& options = parsed.options;
  if (options.help) {
    for (const char* line : kHelpScreen) ShowEndLine(line);
    EndProgram(exit_status::kDone);
  }
  if (options.version) {
    platform::TheHost().output().Out("peltrano " PELTRANO_VERSION "\n");
    EndProgram(exit_status::kDone);
  }
  if (!options.pcbDatPath) {
    ShowEndLine(kUsageLine);
    EndProgram(exit_status::kUsage);
  }
  s.PcbDatPath = *options.pcbDatPath;
  if (options.menu && !platform::TheHost().display().Interactive()) {
    ShowEndLine(kMenuNeedsTerminal);
    EndProgram(exit_status::kFailed);
  }
  // -C: the data folder is entered before any file is read or written.
  if (options.directory) {
    if (int error = platform::TheHost().files().ChangeDirectory(*options.directory)) {
      platform::TheHost().output().Err("peltrano: cannot work in the folder " + *options.directory +
                                       ": " + platform::ErrorText(error) + "\n");
      EndProgram(exit_status::kFailed);
    }
  }

  stats::ReadPcbConfig();
  store::LoadOrCreateStartDateFile();
  CreateTables();
  platform::TheHost().console().ClearScreen();
  store::LoadUserList();
  store::LoadGlobalConf();
  s.MenuMode = options.menu;
  if (options.reset) store::ResetStartDate();
  if (s.MenuMode) menu::MenuStart();
  stats::RunStatistics();
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) {
  try {
    StartUp(arguments);
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  } catch (const FatalError& error) {
    ReportFatalError(error);
    return ExitStatusFor(error);
  } catch (const std::bad_alloc&) {
    FatalError error{platform::err::kOutOfMemory, loc::kOutOfMemory};
    ReportFatalError(error);
    return ExitStatusFor(error);
  }
}

}  // namespace core
