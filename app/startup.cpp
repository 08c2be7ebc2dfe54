#include "app/startup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/export_refusal.h"
#include "app/help_screen.h"
#include "core/command_line.h"
#include "core/data_folder_lock.h"
#include "core/error_trap.h"
#include "core/files.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/text.h"
#include "core/version.h"
#include "menu/lock_wait_display.h"
#include "menu/main_menu.h"
#include "menu/run_screen.h"
#include "menu/start_date_reset_screen.h"
#include "platform/host.h"
#include "report/export_text.h"
#include "stats/pcboard_config.h"
#include "stats/statistics_run.h"
#include "stats/stored_counts_report.h"
#include "store/conference_totals.h"
#include "store/data_folder.h"
#include "store/history_file.h"
#include "store/start_date_file.h"
#include "store/user_list.h"
#include "textui/attributes.h"
#include "textui/end_lines.h"
#include "textui/status_line.h"
#include "textui/window_state.h"

namespace app {
namespace {

constexpr const char* kMenuNeedsTerminal =
    "The menu (/M) needs a terminal on standard input and output; start it from a terminal, "
    "or leave out /M for a statistics run.";

core::RunOutcome RefuseCommandLine(platform::Host& host, const core::Refusal& refusal) {
  host.output().Err("peltrano: " + refusal.reason + "\n" + kUsageLine + "\n" + kTryHelpLine + "\n");
  return core::RunOutcome(core::exit_status::kUsage);
}

// The usage line as DOS showed it, and where to learn more.
core::RunOutcome UsageLine() {
  core::RunOutcome usage = core::EndWithLine(core::exit_status::kUsage, kUsageLine);
  usage.AddHostLine(kTryHelpLine);
  return usage;
}

// `first` and then `lines` on standard output, and the program is done.
core::RunOutcome PrintAndEnd(platform::TextOutput& output, std::string first, std::span<const char* const> lines) {
  for (const char* line : lines) first += std::string(line) + "\n";
  output.Out(first);
  return core::RunOutcome(core::exit_status::kDone);
}

// Step 1, the plan: what the command line asks for, with every refusal of
// it and of the run's inputs decided before anything in the data folder is
// touched. `end`, when set, is how the program ends instead.
struct RunPlan {
  std::optional<core::RunOutcome> end;
  core::CommandLineOptions options;
  // A statistics run's caller log, open before the folder is locked: a log
  // whose open waits (a FIFO nobody writes) holds up this run and no other.
  stats::OpenedCallerLog callerLog;
};

RunPlan Ending(core::RunOutcome outcome) {
  RunPlan plan;
  plan.end = std::move(outcome);
  return plan;
}

core::Result<RunPlan> PlanTheRun(platform::Host& host, stats::RunSettings& settings,
                                 const std::vector<std::string>& arguments) {
  platform::FileSystem& files = host.files();
  core::ParsedCommandLine parsed = core::ParseCommandLine(arguments);
  if (parsed.refusal) return Ending(RefuseCommandLine(host, *parsed.refusal));
  const core::CommandLineOptions& options = parsed.options;
  if (options.help) {
    core::RunOutcome help;
    for (const char* line : kHelpScreen) help.AddLine(line);
    return Ending(std::move(help));
  }
  if (options.gnuHelp) return Ending(PrintAndEnd(host.output(), {}, kGnuHelp));
  if (options.version) return Ending(PrintAndEnd(host.output(), "peltrano " PELTRANO_VERSION "\n", kVersionLines));
  if (!options.pcbDatPath) return Ending(UsageLine());
  // What the command line says, for the ends below too (their lines go to
  // standard error when an export goes to standard output); PCBOARD.DAT's
  // part is added once it is read.
  settings = {.pcbDatPath = *options.pcbDatPath,
              .menuMode = options.menu,
              .incremental = options.incremental,
              .exports = {options.jsonPath, options.csvPath, options.htmlPath, options.csvHistoryPath}};
  if (options.menu && !host.display().Interactive())
    return Ending(core::EndWithLine(core::exit_status::kFailed, kMenuNeedsTerminal));
  if (options.menu) {
    std::string problem = host.display().TerminalProblem();
    if (!problem.empty())
      return Ending(core::EndWithLine(core::exit_status::kFailed,
                                      "The menu (/M) cannot drive this terminal: " + problem +
                                          "; set TERM to the terminal's type (for instance TERM=xterm-256color)."));
  }
  // -C: the data folder is entered before any file is read or written.
  if (options.directory) {
    if (int error = files.ChangeDirectory(*options.directory)) {
      std::optional<platform::HostCause> cause = files.HostCauseOf(*options.directory, error);
      host.output().Err("peltrano: cannot work in the folder " + *options.directory + ": " +
                        (cause ? platform::HostErrorWords(cause->hostError) : platform::HostErrorText(error)) + "\n");
      return Ending(core::RunOutcome(core::exit_status::kFailed));
    }
  }
  // --drive: each folder is there, and is named from the root, before a
  // DOS name is looked for in it.
  host.drives() = {};
  for (const core::DriveOption& drive : options.drives) {
    if (!files.IsDirectory(drive.folder))
      return Ending(
          RefuseCommandLine(host, {std::string("--drive=") + drive.letter + "=" + drive.folder + " names no folder"}));
    host.drives().Place(drive.letter, files.AbsolutePath(drive.folder));
  }
  std::variant<stats::PcbConfig, stats::PcbConfigFailure> read = stats::ReadPcbConfig(host, settings.pcbDatPath);
  // Its reads are tolerant, but not of a signal that cut one short.
  if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
  if (const auto* failure = std::get_if<stats::PcbConfigFailure>(&read)) {
    core::RunOutcome outcome = core::EndWithLine(core::exit_status::kFailed, failure->line);
    outcome.AddHostLine(failure->hostLine);
    return Ending(std::move(outcome));
  }
  stats::PcbConfig& config = std::get<stats::PcbConfig>(read);
  settings.pcbDatFolder = std::move(config.pcbDatFolder);
  settings.callerLogPath = std::move(config.callerLogPath);
  settings.altLogLayout = config.altLogLayout;
  if (std::optional<core::Refusal> refusal = ExportRefusal(host, settings)) {
    settings.exports = {};
    return Ending(RefuseCommandLine(host, *refusal));
  }
  RunPlan plan;
  plan.options = options;
  // --report-only reads no caller log.
  if (!options.menu && !options.reportOnly) {
    if (core::Status opened = stats::OpenCallerLogFirst(host, settings, plan.callerLog); !opened.ok()) return opened;
  }
  return plan;
}

// Step 2, the data folder opened: its locks taken, what an earlier run left
// finished, the tables loaded, and the reset (/S) and the erase (/E) made
// part of this invocation's change. `end`, when set, is how the program
// ends instead. The members stand in the order they are taken, so that
// they are let go in the reverse order.
struct OpenedFolder {
  std::optional<core::RunOutcome> end;
  // One menu at a time: names added in one can never be lost to another.
  std::unique_ptr<core::MenuLock> menuLock;
  stats::OpenedCallerLog callerLog;
  // Everything this invocation changes up to the statistics run is one
  // change with it, the held folder's: a PELTRANO.DAT created, a reset (/S).
  std::optional<store::DataFolder> held;
  // What the exports are headed by: --title=, or the data folder they
  // come from, so that two boards' pages are told apart.
  std::string exportTitle;
};

core::Result<OpenedFolder> OpenTheFolder(Invocation& invocation, RunPlan plan) {
  platform::Host& host = invocation.host;
  const stats::RunSettings& settings = invocation.settings;
  platform::FileSystem& files = host.files();
  const core::CommandLineOptions& options = plan.options;
  OpenedFolder folder;
  folder.menuLock = std::make_unique<core::MenuLock>();
  if (options.menu) {
    core::Result<bool> taken = folder.menuLock->Take(files);
    if (!taken.ok()) return taken.status();
    if (!*taken) {
      folder.end = core::EndWithLine(core::exit_status::kFailed,
                                     "Another Peltrano menu is open in " + core::DataFolderName(files) + ".");
      return folder;
    }
  }
  folder.callerLog = std::move(plan.callerLog);
  folder.exportTitle =
      report::ExportTitle(options.title ? *options.title : "Message statistics of " + files.CurrentFolder());
  // A statistics run holds the data folder from here to its end; the menu
  // only while it starts, and then for each action that changes the folder.
  core::Result<store::DataFolder> held = store::DataFolder::Take(host, menu::LockWaitOnStatusLine(host));
  if (!held.ok()) return held.status();
  folder.held.emplace(std::move(*held));
  // Only the menu saves the list: a run without it needs none of its
  // lines beyond the table.
  if (core::Status loaded = folder.held->LoadTables(invocation.notes, settings.menuMode,
                                                    [&](store::UserList& users, bool keepBeyond) {
                                                      host.console().ClearScreen();
                                                      return LoadUserList(host, users, keepBeyond);
                                                    });
      !loaded.ok())
    return loaded;
  if (options.reset)
    if (core::Status reset = menu::ResetStartDateOnStatusLine(host, *folder.held, settings.menuMode); !reset.ok())
      return reset;
  // /E: the history goes with this invocation's change, the run's or the
  // one committed before the menu opens.
  if (options.eraseHistory)
    folder.held->Change().Delete(store::HostNameOf(files, store::kHistoryFileName), core::loc::kHistoryErase);
  return folder;
}

// What the menu came to: the program ends (the sysop quit, or a refusal),
// or the statistics run follows.
using MenuEnd = core::Result<std::optional<core::RunOutcome>>;
MenuEnd RunFollows() { return std::optional<core::RunOutcome>(); }
MenuEnd Quit() { return std::optional<core::RunOutcome>(core::RunOutcome(core::exit_status::kDone)); }

// The menu, from the folder opened to the folder held again for the run it
// starts; what it ends with when it ends the program instead.
MenuEnd RunTheMenu(Invocation& invocation, OpenedFolder& folder) {
  platform::Host& host = invocation.host;
  const stats::RunSettings& settings = invocation.settings;
  store::DataFolder& held = *folder.held;
  if (core::Status committed = held.Commit(); !committed.ok()) return committed;
  held.Release();
  menu::Session session{host, invocation.windows, settings, held};
  core::Result<menu::MenuResult> chosen = menu::MenuStart(session);
  // Esc while the run waits for the folder: the run is not done, and the
  // menu goes on.
  for (;;) {
    if (!chosen.ok()) return chosen.status();
    if (*chosen == menu::MenuResult::kQuit) return Quit();
    if (core::Status opened = stats::OpenCallerLogFirst(host, settings, folder.callerLog); !opened.ok()) return opened;
    // The folder may have changed while the menu sat idle (a run from
    // cron): taken again, it reads every table as it is on the disk.
    core::Status taken = held.TakeAgain(menu::EscGivesUpTheWait(host));
    if (taken.ok()) break;
    if (!taken.givenUp()) return taken;
    folder.callerLog.file.reset();
    if (core::Status shown = menu::ShowNotDone(host); !shown.ok()) return shown;
    chosen = menu::MenuLoop(session, menu::kRunNowItem);
  }
  return RunFollows();
}

// --report-only: the report from the counts stored, in a folder that holds
// some; PELTRANO.DAT that start-up would create says there are none, and
// is not created.
core::Result<core::RunOutcome> ReportOnly(Invocation& invocation, OpenedFolder& folder) {
  platform::FileSystem& files = invocation.host.files();
  const std::string dat = store::HostNameOf(files, store::kStartDateFileName);
  if (folder.held->Change().StateOf(dat) != store::FolderChange::State::kUnchanged)
    return core::EndWithLine(core::exit_status::kFailed,
                             "There are no statistics to report in " + files.CurrentFolder() +
                                 ": it holds no PELTRANO.DAT, and nothing was written. Count first (a run "
                                 "without --report-only), or name the data folder (-C).");
  const stats::RunSettings& settings = invocation.settings;
  menu::RunScreen screen(invocation.windows, {settings.pcbDatPath, settings.callerLogPath},
                         folder.held->tables().startDateFile.startDate);
  return stats::ReportFromStoredCounts(invocation.host, settings, *folder.held, invocation.notes, screen,
                                       folder.exportTitle);
}

bool NobodyMonitored(const store::UserList& users) {
  return std::all_of(users.begin(), users.end(),
                     [](const store::UserEntry& user) { return user.name == store::kFreeName; });
}

// Step 3, the run: the menu, when asked for, and the statistics run.
core::Result<core::RunOutcome> RunFromTheFolder(Invocation& invocation, OpenedFolder& folder,
                                                const core::CommandLineOptions& options) {
  const stats::RunSettings& settings = invocation.settings;
  if (options.reportOnly) return ReportOnly(invocation, folder);
  if (settings.menuMode) {
    MenuEnd ended = RunTheMenu(invocation, folder);
    if (!ended.ok()) return ended.status();
    if (*ended) return std::move(**ended);
  }
  // A run with nobody to count succeeds, as the very first one does, but a
  // crontab line that forgot its cd would otherwise say "Done!" for ever.
  store::DataFolder& held = *folder.held;
  const bool nobody = NobodyMonitored(held.tables().users);
  if (nobody)
    invocation.notes.NoteOnce(
        "Peltrano: no user is monitored in this folder (" + invocation.host.files().CurrentFolder() +
        "): PELTRANO.LST is missing or holds no name; enter names with /M, or run in the data folder (-C).");
  menu::RunScreen screen(invocation.windows, {settings.pcbDatPath, settings.callerLogPath},
                         held.tables().startDateFile.startDate);
  core::Result<core::RunOutcome> ran = stats::RunStatistics(invocation.host, settings, held, invocation.notes,
                                                            folder.callerLog, screen, screen, folder.exportTitle);
  if (!ran.ok()) return ran;
  ran->countedNothing = ran->countedNothing || nobody;
  // --strict: what only a note says otherwise ends the run with its own
  // status, for cron and the timer to report.
  if (options.strict && ran->countedNothing && ran->exitStatus == core::exit_status::kDone)
    ran->exitStatus = core::exit_status::kNothingCounted;
  return ran;
}

// Each step hands what it made to the next, or ends the program.
core::Result<core::RunOutcome> StartUp(Invocation& invocation, const std::vector<std::string>& arguments) {
  textui::CreateWindowStack(invocation.windows, invocation.host);
  core::Result<RunPlan> plan = PlanTheRun(invocation.host, invocation.settings, arguments);
  if (!plan.ok()) return plan.status();
  if (plan->end) return std::move(*plan->end);
  const core::CommandLineOptions options = plan->options;
  core::Result<OpenedFolder> folder = OpenTheFolder(invocation, std::move(*plan));
  if (!folder.ok()) return folder.status();
  if (folder->end) return std::move(*folder->end);
  return RunFromTheFolder(invocation, *folder, options);
}

// A failure reported: its entry of PELTRANO.ERR and "Program Aborted; ...".
core::RunOutcome Trapped(Invocation& invocation, const core::Failure& error) {
  return core::ReportFatalError(invocation.host, error, {invocation.settings.callerLogPath});
}

// The notes of the run, said once each after what ended it.
core::RunOutcome WithNotes(core::RunOutcome outcome, const store::RunNotes& notes) {
  for (const std::string& note : notes) outcome.AddFailureLine(note);
  return outcome;
}

// After the screen is put away, so that the export never mixes with it.
core::Status WriteStandardOutputExport(platform::Host& host, core::RunOutcome& outcome) {
  if (!outcome.standardOutput) return {};
  host.display().Shutdown();
  core::StandardOutputExport pending = std::move(*outcome.standardOutput);
  outcome.standardOutput.reset();
  int error = pending.spool->CopyOut([&](std::string_view piece) { return host.output().Export(std::string(piece)); });
  if (error) return core::Failure{.errorNumber = error, .location = pending.location, .logLine = pending.logLine};
  return {};
}

}  // namespace

core::Status LoadUserList(platform::Host& host, store::UserList& users, bool keepBeyond) {
  textui::ClearStatusLine(host.console());
  textui::StatusLineWriter progress(host.console(), 3, textui::Attr::kStatus);
  progress.Write("Reading Peltrano.Lst file ..");
  core::Result<bool> loaded = users.Load(host.files(), keepBeyond);
  if (!loaded.ok() || !*loaded) return loaded.status();
  progress.WriteLine("Done!");
  return core::PauseSeconds(host, 1);
}

core::RunOutcome RunProgram(platform::Host& host, const std::vector<std::string>& arguments) {
  Invocation invocation(host);
  return RunProgram(arguments, invocation);
}

core::Result<core::RunOutcome> RunToTheEnd(const std::vector<std::string>& arguments, Invocation& invocation) {
  core::Result<core::RunOutcome> outcome = StartUp(invocation, arguments);
  if (!outcome.ok()) return outcome;
  if (core::Status written = WriteStandardOutputExport(invocation.host, *outcome); !written.ok()) return written;
  return outcome;
}

core::RunOutcome EndTheRun(core::Result<core::RunOutcome> ended, Invocation& invocation) {
  platform::Host& host = invocation.host;
  core::RunOutcome outcome;
  if (ended.ok())
    outcome = std::move(*ended);
  else if (ended.status().givenUp())
    // Only the menu gives up a wait, and it goes on when it does.
    outcome = Trapped(invocation, {platform::err::kInternalError, core::loc::kUnexpected});
  else
    outcome = Trapped(invocation, ended.status().failure());
  outcome = WithNotes(std::move(outcome), invocation.notes);
  // Last, so that the files of the end (PELTRANO.ERR) are among them.
  if (platform::GivenAwayFiles* given = host.files().GivenAway())
    for (const std::string& note : given->Notes()) outcome.AddFailureLine(note);
  // Standard output holds the export alone, whatever the end.
  outcome.linesToStandardError = invocation.settings.exports.AnyToStandardOutput();
  textui::ShowEndLines(host.console(), host.display(), outcome);
  return outcome;
}

core::RunOutcome RunProgram(const std::vector<std::string>& arguments, Invocation& invocation) {
  // The one trap, for faults of the program itself: they still end with an
  // entry, the terminal restored and exit status 1, not an abort.
  core::Result<core::RunOutcome> ended = core::RunOutcome{};
  try {
    ended = RunToTheEnd(arguments, invocation);
  } catch (...) {
    ended = core::CurrentProgramFault().error;
  }
  return EndTheRun(std::move(ended), invocation);
}

}  // namespace app
