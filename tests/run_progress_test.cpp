// The reports tell the run's progress, and only that, to whoever follows it:
// the users' files in, the events out.
#include "stats/run_progress.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/locations.h"
#include "platform/signals.h"
#include "stats/pcboard_config.h"
#include "stats/report_run.h"
#include "stats/statistics_run.h"
#include "store/start_date_file.h"
#include "store/stats_tables.h"
#include "support/results.h"
#include "support/run_fixture.h"
#include "support/store_fixture.h"
#include "textui/end_lines.h"

namespace {

// Turns each call into one line of text, with the call's argument where it has one, so that a test
// can compare the whole sequence at once. A call that is missing, doubled or out of place then
// shows as a difference between two lists.
class RecordingProgress : public stats::RunProgress {
 public:
  void RunBegins() override { Record("run"); }
  void Notice(const std::string& notice) override { events.push_back("notice " + notice); }
  void ScanBegins() override { Record("scan"); }
  void UserReportBegins() override { Record("user report"); }
  void UserFileOpened() override { Record("opened"); }
  void UserReported(const std::string& name) override { events.push_back("reported " + name); }
  void ConferenceReportBegins() override { Record("conference report"); }
  void ConferencesSorted() override { Record("sorted"); }
  void RunDone(const std::string& endLine) override { events.push_back("done " + endLine); }
  // Public because the tests read it and also lend it to the scan's recorder, which writes into
  // the same list.
  std::vector<std::string> events;

 private:
  void Record(const char* event) { events.emplace_back(event); }
};

TEST(RunProgress, TheReportsTellEachUserBetweenItsFileOpenedAndTheConferenceReport) {
  testsupport::StoreHost host;
  host.SetUsers({{"ANN LEE", "001"}, {"BOB KING", "002"}});
  host.WriteFile("PELTRANO.001", "\"MAIN\",\" 2\"\r\n");
  host.BeginChange();
  RecordingProgress progress;
  testsupport::ExpectOk(
      stats::WriteReports(host.machine.clock(), host.run, host.run.notes, host.Change(), *host.tables, progress));
  EXPECT_EQ(progress.events, (std::vector<std::string>{"user report", "opened", "reported ANN LEE", "opened",
                                                       "reported BOB KING", "conference report", "sorted"}));
}

// The scan's events, into the same record as the run's.
class RecordingScan : public stats::ScanProgress {
 public:
  explicit RecordingScan(std::vector<std::string>& events) : events_(events) {}
  void ScanEnded() override { events_.emplace_back("scan over"); }
  // The view is copied into a string, since it need not outlive the call.
  void CallerMet(std::string_view columns) override { events_.push_back("caller " + std::string(columns)); }
  void UserFileOpened() override { events_.emplace_back("scan opened"); }
  void UserFileClosed() override { events_.emplace_back("scan closed"); }

 private:
  std::vector<std::string>& events_;
};

// Records the moment the scan's progress is asked for, which shows that it is made after "scan" is
// told and not before the run. What it hands out refers to the list and not to the maker.
class RecordingScanMaker : public stats::ScanProgressMaker {
 public:
  explicit RecordingScanMaker(std::vector<std::string>& events) : events_(events) {}
  std::unique_ptr<stats::ScanProgress> MakeScanProgress() override {
    events_.emplace_back("scan made");
    return std::make_unique<RecordingScan>(events_);
  }

 private:
  std::vector<std::string>& events_;
};

// The whole run, handed what it tells its progress to: it draws nothing
// itself, and ends with the line it returns.
// What start-up has done when it hands a statistics run over the host's
// CALLER its opened log and its data folder, held.
struct ReadyRun {
  explicit ReadyRun(testsupport::RunHost& host) {
    core::Result<store::DataFolder> taken = store::DataFolder::Take(host.machine, {});
    testsupport::ExpectOk(taken);
    if (taken.ok()) folder.emplace(std::move(*taken));
  }
  stats::RunSettings settings;
  stats::OpenedCallerLog callerLog;
  std::optional<store::DataFolder> folder;
  store::RunNotes notes;
};

void MakeReady(testsupport::RunHost& host, ReadyRun& ready) {
  std::variant<stats::PcbConfig, stats::PcbConfigFailure> read = stats::ReadPcbConfig(host.machine, "PCBOARD.DAT");
  const auto* config = std::get_if<stats::PcbConfig>(&read);
  ASSERT_NE(config, nullptr);
  ready.settings = {.pcbDatPath = "PCBOARD.DAT",
                    .pcbDatFolder = config->pcbDatFolder,
                    .callerLogPath = config->callerLogPath,
                    .altLogLayout = config->altLogLayout};
  testsupport::ExpectOk(stats::OpenCallerLogFirst(host.machine, ready.settings, ready.callerLog));
  testsupport::ExpectOk(ready.folder->LoadTables(ready.notes, false, {}));
}

TEST(RunProgress, TheStatisticsRunTellsItsStepsInOrderAndDrawsNothing) {
  testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n");
  host.WriteFile("CALLER", testsupport::LogOf({testsupport::CallerLine("ANN LEE"), testsupport::MessageLine("A")}));
  ReadyRun ready(host);
  ASSERT_NO_FATAL_FAILURE(MakeReady(host, ready));
  stats::OpenedCallerLog& callerLog = ready.callerLog;
  store::DataFolder& folder = *ready.folder;
  const auto screen = host.machine.video().Cells();

  RecordingProgress progress;
  RecordingScanMaker scan(progress.events);
  core::RunOutcome outcome = testsupport::Ok(
      stats::RunStatistics(host.machine, ready.settings, folder, ready.notes, callerLog, progress, scan, ""));
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.OutputLines(), std::vector<std::string>{"Done!  See PELTRANO.RPT for statistics."});
  EXPECT_EQ(progress.events,
            (std::vector<std::string>{"run", "scan", "scan made", "caller ANN LEE", "scan opened", "scan closed",
                                      "scan over", "user report", "opened", "reported ANN LEE", "conference report",
                                      "sorted", "done Done!  See PELTRANO.RPT for statistics."}));
  EXPECT_EQ(host.machine.video().Cells(), screen);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), "\"A\",\" 1\"\r\n");
}

// A caller log that cannot be opened ends the run with its line as a value:
// the screen stays as it was until the end lines are shown, and then shows
// the line, not the host's reason that follows it on standard error.
TEST(RunProgress, AnUnavailableCallerLogEndsTheRunWithALineAndDrawsNothing) {
  testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n");  // and no CALLER
  ReadyRun ready(host);
  ASSERT_NO_FATAL_FAILURE(MakeReady(host, ready));
  const auto screen = host.machine.video().Cells();

  RecordingProgress progress;
  RecordingScanMaker scan(progress.events);
  core::RunOutcome outcome = testsupport::Ok(stats::RunStatistics(host.machine, ready.settings, *ready.folder,
                                                                  ready.notes, ready.callerLog, progress, scan, ""));
  const std::string line = "CALLER Unavailable.  Program aborted. [Could be LOCKED].";
  EXPECT_EQ(outcome.exitStatus, 1);
  ASSERT_EQ(outcome.lines.size(), 2u);
  EXPECT_EQ(outcome.lines[0], (core::EndLine{line, core::EndStream::kError, true}));
  EXPECT_EQ(outcome.lines[1].stream, core::EndStream::kError);
  EXPECT_FALSE(outcome.lines[1].onScreen);
  EXPECT_EQ(host.machine.video().Cells(), screen);

  textui::ShowEndLines(host.machine.console(), host.machine.display(), outcome);
  EXPECT_EQ(host.ScreenText(1, 1, 80), line + std::string(80 - line.size(), ' '));
  EXPECT_EQ(host.ScreenText(2, 1, 80), std::string(80, ' '));
}

// A scan whose progress gets SIGTERM as the line `at` is counted.
class SignalAtLine : public stats::ScanProgress {
 public:
  explicit SignalAtLine(core::Number at) : at_(at) { ActOnNextLine(); }
  void CallerMet(std::string_view) override {}
  void UserFileOpened() override {}
  void UserFileClosed() override {}

 private:
  void NextLineCounted() override {
    if (LineNumber() < at_)
      ActOnNextLine();
    else
      platform::NoteSignal(SIGTERM);
  }
  core::Number at_;
};

class SignalAtLineMaker : public stats::ScanProgressMaker {
 public:
  std::unique_ptr<stats::ScanProgress> MakeScanProgress() override { return std::make_unique<SignalAtLine>(10); }
};

// A signal ends the scan at the line it came at, inside a monitored call
// too, not at the end of the log; nothing is written.
TEST(RunProgress, ASignalAtLine10OfA10000LineScanEndsTheRunThere) {
  testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n");
  std::vector<std::string> lines = {testsupport::CallerLine("ANN LEE")};
  lines.resize(10000, testsupport::MessageLine("A"));
  host.WriteFile("CALLER", testsupport::LogOf(lines));
  ReadyRun ready(host);
  ASSERT_NO_FATAL_FAILURE(MakeReady(host, ready));
  stats::OpenedCallerLog& callerLog = ready.callerLog;
  store::DataFolder& folder = *ready.folder;

  RecordingProgress progress;
  SignalAtLineMaker scan;
  core::Result<core::RunOutcome> ended =
      stats::RunStatistics(host.machine, ready.settings, folder, ready.notes, callerLog, progress, scan, "");
  platform::ClearPendingSignal();
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.status().failure().location, core::loc::kSignal);
  EXPECT_EQ(ended.status().failure().errorNumber, 128 + SIGTERM);
  EXPECT_EQ(ended.status().failure().logLine, 10);
  EXPECT_FALSE(host.Exists("PELTRANO.001"));
  EXPECT_FALSE(host.Exists("PELTRANO.RPT"));
}

}  // namespace
