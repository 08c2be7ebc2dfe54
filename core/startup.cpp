#include "core/startup.h"

#include <new>

#include "core/command_line.h"
#include "core/error_trap.h"
#include "core/help_screen.h"
#include "core/locations.h"
#include "core/state.h"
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

[[noreturn]] void StartUp(const std::string& commandTail) {
  ProgramState& s = State();
  // Step 1, the error trap, is the handler around this function.
  textui::CreateWindowStack();
  // The border colour port has no meaning on this host.
  s.CommandLine = UpperCase(commandTail);
  Switches switches = ParseSwitches(s.CommandLine);
  if (switches.help) {
    for (const char* line : kHelpScreen) ShowEndLine(line);
    EndProgram(exit_status::kDone);
  }
  s.CommandLine += ' ';
  if (!switches.hasPcbDat) {
    ShowEndLine(kUsageLine);
    EndProgram(exit_status::kUsage);
  }
  s.PcbDatPath = switches.pcbDatPath;
  if (switches.menu && !platform::TheHost().display().Interactive()) {
    ShowEndLine(kMenuNeedsTerminal);
    EndProgram(exit_status::kFailed);
  }

  stats::ReadPcbConfig();
  store::LoadOrCreateStartDateFile();
  CreateTables();
  platform::TheHost().console().ClearScreen();
  store::LoadUserList();
  store::LoadGlobalConf();
  s.MenuMode = switches.menu;
  if (switches.reset) store::ResetStartDate();
  if (s.MenuMode) menu::MenuStart();
  stats::RunStatistics();
}

}  // namespace

int RunProgram(const std::string& commandTail) {
  try {
    StartUp(commandTail);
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
