#include "app/startup.h"

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/help_screen.h"
#include "core/command_line.h"
#include "core/data_folder_lock.h"
#include "core/error_trap.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/text.h"
#include "core/version.h"
#include "menu/main_menu.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "stats/lock_wait_display.h"
#include "stats/pcboard_config.h"
#include "stats/start_date_reset.h"
#include "stats/statistics_run.h"
#include "store/global_conf.h"
#include "store/history_file.h"
#include "store/journal.h"
#include "store/run_data.h"
#include "store/start_date_file.h"
#include "store/user_list.h"
#include "textui/status_line.h"
#include "textui/window_state.h"

namespace app {
namespace {

constexpr const char* kMenuNeedsTerminal =
    "The menu (/M) needs a terminal on standard input and output; start it from a terminal, "
    "or leave out /M for a statistics run.";

core::RunOutcome RefuseCommandLine(platform::Host& host, const std::string& refusal) {
  host.output().Err("peltrano: " + refusal + "\n" + kUsageLine + "\n" + kTryHelpLine + "\n");
  return {core::exit_status::kUsage, {}};
}

// The usage line as DOS showed it, and where to learn more.
core::RunOutcome UsageLine(platform::Host& host) {
  core::RunOutcome usage = core::EndWithLine(host, core::exit_status::kUsage, kUsageLine);
  core::AddHostLine(usage, kTryHelpLine);
  return usage;
}

core::RunOutcome GnuHelp(platform::TextOutput& output) {
  std::string text;
  for (const char* line : kGnuHelp) text += std::string(line) + "\n";
  output.Out(text);
  return {core::exit_status::kDone, {}};
}

core::RunOutcome Version(platform::TextOutput& output) {
  std::string text = "peltrano " PELTRANO_VERSION "\n";
  for (const char* line : kVersionLines) text += std::string(line) + "\n";
  output.Out(text);
  return {core::exit_status::kDone, {}};
}

// A change that died while it put its files in place leaves its commit
// record: finished now, or its new files thrown away, before anything
// reads the folder. Temporary files of writes that were killed part way
// are of no use to anyone: every writer holds the folder's lock, which is
// ours now. A record that is not this program's is obeyed in nothing.
void FinishWhatARunLeft(platform::FileSystem& files) {
  store::Recovery recovery;
  store::JournalFailure failure = store::RecoverJournal(files, recovery);
  if (failure.link || !failure.refusal.empty())
    throw core::FatalError{failure.errorNumber, core::loc::kJournalRecovery,
                           std::string(store::kJournalFileName) + " in " + core::DataFolderName(files) +
                               " is not a commit record of this program (" +
                               (failure.link ? std::string("it is a symbolic link") : failure.refusal) +
                               "), so nothing of it was done and nothing was changed. Look at it and at the "
                               "PELTRANO.*.NEW files beside it; remove it to go on.",
                           store::kJournalFileName, "not a commit record of this program"};
  if (failure)
    throw core::FatalError{failure.errorNumber, core::loc::kJournalRecovery,
                           "What a run left of " + std::string(store::kJournalFileName) + " cannot be finished (" +
                               failure.file + ": " + platform::ErrorText(failure.errorNumber) + ").",
                           failure.file};
  files.RemoveTemporaries("");
}

// The files the program reads or writes in its data folder, which an export
// must never replace: a slip such as --csv=PELTRANO.LST would lose the list
// of monitored users, and --csv=PELTRANO.001.NEW would take the place of a
// new statistics file while a change is put in place. Any letter case.
bool IsOwnFileName(const std::string& path) {
  std::string name = core::UpperCase(path.substr(path.find_last_of("/\\") + 1));
  for (const char* own : {"PELTRANO.ERR", "PELTRANO.JNL", "PELTRANO.LCK", "PELTRANO.MNU"})
    if (name == own) return true;
  if (store::IsJournalTarget(name)) return true;
  if (name.ends_with(store::kNewFileSuffix) &&
      store::IsJournalTarget(name.substr(0, name.size() - std::string_view(store::kNewFileSuffix).size())))
    return true;
  // The temporary files the program writes its own through.
  return name.starts_with(".PELTRANO.") && name.ends_with(".TMP");
}

std::string ExportRefusal(const store::ExportTargets& targets) {
  for (const auto& [option, target] : targets.WithOptions())
    if (target && IsOwnFileName(*target))
      return std::string(option) + "=" + *target + " would replace one of the program's own files";
  return {};
}

// Whether two host paths are one DOS name: the same folder, and the same
// last part in any letter case (the second file written would replace the
// first, whatever its case).
bool SameDosName(platform::FileSystem& files, const std::string& first, const std::string& second) {
  std::string one = files.AbsolutePath(first), other = files.AbsolutePath(second);
  std::size_t slash = one.find_last_of('/'), otherSlash = other.find_last_of('/');
  return one.substr(0, slash + 1) == other.substr(0, otherSlash + 1) &&
         core::UpperCase(one.substr(slash + 1)) == core::UpperCase(other.substr(otherSlash + 1));
}

// Nor what the run reads: PCBOARD.DAT and the caller log it names belong to
// the BBS, and --csv=/srv/bbs/PCB/CALLER would lose the log. Nor another
// export: the second would silently take the first one's place.
std::string ExportOverInputRefusal(const store::RunData& run) {
  platform::FileSystem& files = run.host().files();
  std::vector<std::pair<std::string, std::string>> taken;  // what each path stands for
  if (auto path = platform::ResolveDosName(files, {run.pcbDatPath, {}, false}))
    taken.emplace_back("PCBOARD.DAT", *path);
  if (auto path = platform::ResolveDosName(files, {run.callerLogPath, run.pcbDatFolder, false}))
    taken.emplace_back("the caller log " + run.callerLogPath, *path);
  for (const auto& [option, target] : run.exports.WithOptions()) {
    if (!target || *target == "-") continue;
    auto path = platform::ResolveDosName(files, {*target, {}, true});
    if (!path) continue;
    for (const auto& [what, takenPath] : taken)
      if (SameDosName(files, *path, takenPath) || files.SameFile(*path, takenPath))
        return std::string(option) + "=" + *target + " would replace " + what;
    taken.emplace_back("the file of " + std::string(option) + "=" + *target, *path);
  }
  return {};
}

core::RunOutcome StartUp(store::RunData& run, const std::vector<std::string>& arguments) {
  platform::Host& host = run.host();
  platform::FileSystem& files = host.files();
  textui::CreateWindowStack(run.windowStack, host);
  // The border colour port has no meaning on this host.
  core::ParsedCommandLine parsed = core::ParseCommandLine(arguments);
  if (!parsed.refusal.empty()) return RefuseCommandLine(host, parsed.refusal);
  const core::CommandLineOptions& options = parsed.options;
  if (options.help) {
    core::RunOutcome help;
    for (const char* line : kHelpScreen) core::ShowEndLine(host, help, line);
    return help;
  }
  if (options.gnuHelp) return GnuHelp(host.output());
  if (options.version) return Version(host.output());
  if (!options.pcbDatPath) return UsageLine(host);
  run.pcbDatPath = *options.pcbDatPath;
  run.incremental = options.incremental;
  run.exports = {options.jsonPath, options.csvPath, options.htmlPath, options.csvHistoryPath};
  if (std::string refusal = ExportRefusal(run.exports); !refusal.empty()) {
    run.exports = {};
    return RefuseCommandLine(host, refusal);
  }
  if (options.menu && !host.display().Interactive())
    return core::EndWithLine(host, core::exit_status::kFailed, kMenuNeedsTerminal);
  if (options.menu) {
    std::string problem = host.display().TerminalProblem();
    if (!problem.empty())
      return core::EndWithLine(host, core::exit_status::kFailed,
                               "The menu (/M) cannot drive this terminal: " + problem +
                                   "; set TERM to the terminal's type (for instance TERM=xterm-256color).");
  }
  // -C: the data folder is entered before any file is read or written.
  if (options.directory) {
    if (int error = files.ChangeDirectory(*options.directory)) {
      host.output().Err("peltrano: cannot work in the folder " + *options.directory + ": " +
                        platform::HostErrorText(error) + "\n");
      return {core::exit_status::kFailed, {}};
    }
  }

  // One menu at a time: names added in one can never be lost to another.
  core::MenuLock menuLock;
  if (options.menu && !menuLock.Take(files))
    return core::EndWithLine(host, core::exit_status::kFailed,
                             "Another Peltrano menu is open in " + core::DataFolderName(files) + ".");

  if (auto failure = stats::ReadPcbConfig(run)) {
    core::RunOutcome outcome = core::EndWithLine(host, core::exit_status::kFailed, failure->line);
    core::AddHostLine(outcome, failure->hostLine);
    return outcome;
  }
  if (std::string refusal = ExportOverInputRefusal(run); !refusal.empty()) {
    run.exports = {};
    return RefuseCommandLine(host, refusal);
  }
  // The caller log is open before the folder is locked: a log whose open
  // waits (a FIFO nobody writes) holds up this run and no other.
  stats::OpenedCallerLog callerLog;
  if (!options.menu)
    if (auto refusal = stats::OpenCallerLogFirst(run, callerLog))
      return core::EndWithLine(host, core::exit_status::kFailed, *refusal);
  // A statistics run holds the data folder from here to its end; the menu
  // only while it starts, and then for each action that changes the folder.
  auto folderLock = std::make_unique<core::DataFolderLock>(host, run.folderHolds, stats::LockWaitOnStatusLine(host));
  FinishWhatARunLeft(files);
  // Everything this invocation changes up to the statistics run is one
  // change with it: a PELTRANO.DAT created, a reset (/S).
  auto change = std::make_unique<store::FolderChange>(files);
  run.startDateFile = store::LoadOrCreateStartDateFile(*change, host.clock());
  run.CreateTables();
  host.console().ClearScreen();
  LoadUserList(host, run.users);
  if (run.users.capacity() < run.startDateFile.maxUsers && run.users.beyondCount() > 0)
    run.NoteOnce("Peltrano: PELTRANO.LST holds " + std::to_string(run.users.capacity() + run.users.beyondCount()) +
                 " entries, more than the 999 positions that three-digit file numbers allow; the " +
                 std::to_string(run.users.beyondCount()) + " beyond them are kept in the file unchanged but not used.");
  else
    run.NoteBeyondLimit("PELTRANO.LST", run.users.beyondCount(), run.users.capacity(), 2);
  store::LoadGlobalConf(files, run.globalConf);
  run.NoteBeyondLimit(store::kConfFile, run.globalConf.beyondCount(), run.globalConf.capacity(), 4);
  run.menuMode = options.menu;
  if (options.reset)
    stats::ResetStartDate(run, *change, run.menuMode ? stats::ResetCommit::kNow : stats::ResetCommit::kWithTheRun);
  // /E: the history goes with this invocation's change, the run's or the
  // one committed before the menu opens.
  if (options.eraseHistory) change->Delete(store::HostNameOf(files, store::kHistoryFileName), core::loc::kHistoryErase);
  if (run.menuMode) {
    store::CommitChange(*change);
    folderLock.reset();
    if (menu::MenuStart(run) == menu::MenuResult::kQuit) return {core::exit_status::kDone, {}};
    // Esc while the run waits for the folder: the run is not done, and the
    // menu goes on.
    for (;;) {
      if (auto refusal = stats::OpenCallerLogFirst(run, callerLog))
        return core::EndWithLine(host, core::exit_status::kFailed, *refusal);
      try {
        folderLock = std::make_unique<core::DataFolderLock>(host, run.folderHolds, stats::LockWaitOnStatusLine(host),
                                                            stats::EscGivesUpTheWait(host));
        break;
      } catch (const core::LockWaitGivenUp&) {
        callerLog.file.Close();
        menu::ShowNotDone(host);
        if (menu::MenuLoop(run, menu::kRunNowItem) == menu::MenuResult::kQuit) return {core::exit_status::kDone, {}};
      }
    }
    // The folder may have changed while the menu sat idle (a run from
    // cron): the run starts from the totals and the start date on disk.
    FinishWhatARunLeft(files);
    change = std::make_unique<store::FolderChange>(files);
    run.startDateFile.startDate = store::LoadOrCreateStartDateFile(*change, host.clock()).startDate;
    store::LoadGlobalConf(files, run.globalConf);
  }
  // A run with nobody to count succeeds, as the very first one does, but a
  // crontab line that forgot its cd would otherwise say "Done!" for ever.
  if (run.users.empty())
    run.NoteOnce("Peltrano: no user is monitored in this folder (" + files.CurrentFolder() +
                 "): PELTRANO.LST is missing or empty; enter names with /M, or run in the data folder (-C).");
  return stats::RunStatistics(run, *change, callerLog);
}

// The notes of the run, said once each after what ended it.
core::RunOutcome WithNotes(core::RunOutcome outcome, const store::RunData& run) {
  for (const std::string& note : run.notes) core::ShowFailureLine(run.host(), outcome, note);
  return outcome;
}

// After the screen is put away, so that the export never mixes with it.
void WriteStandardOutputExport(platform::Host& host, core::RunOutcome& outcome) {
  if (!outcome.standardOutput) return;
  host.display().Shutdown();
  core::StandardOutputExport pending = std::move(*outcome.standardOutput);
  outcome.standardOutput.reset();
  if (int error = host.output().Export(pending.text)) core::RaiseError(error, pending.location);
}

}  // namespace

void LoadUserList(platform::Host& host, store::UserList& users) {
  platform::Console& console = host.console();
  textui::ClearStatusLine(console);
  console.Locate(textui::kStatusRow, 3);
  console.Write("Reading Peltrano.Lst file ..");
  if (!users.Load(host.files())) return;
  console.WriteLine("Done!");
  core::PauseSeconds(host, 1);
}

core::RunOutcome RunProgram(platform::Host& host, const std::vector<std::string>& arguments) {
  store::RunData run(host);
  return RunProgram(arguments, run);
}

core::RunOutcome RunProgram(const std::vector<std::string>& arguments, store::RunData& run) {
  auto trapped = [&](const core::FatalError& error) {
    return core::ReportFatalError(run.host(), error, {run.logLineNumber, run.callerLogPath});
  };
  core::RunOutcome outcome;
  try {
    outcome = StartUp(run, arguments);
    WriteStandardOutputExport(run.host(), outcome);
  } catch (const core::FatalError& error) {
    outcome = trapped(error);
  } catch (const std::bad_alloc&) {
    outcome = trapped({platform::err::kOutOfMemory, core::loc::kOutOfMemory});
  } catch (const std::exception&) {
    // A failure inside the program itself still ends through the trap: an
    // entry, the terminal restored, exit status 1, not an abort.
    outcome = trapped({platform::err::kInternalError, core::loc::kUnexpected});
  }
  outcome = WithNotes(std::move(outcome), run);
  // Standard output holds the export alone, whatever the end.
  outcome.linesToStandardError = run.exports.AnyToStandardOutput();
  return outcome;
}

}  // namespace app
