// The caller-log scan tells what it meets, and only that, to whoever follows
// its progress: a log in, the events out, with the line each came on.
#include "stats/scan_progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/locations.h"
#include "stats/caller_log_scan.h"
#include "stats/message_counter.h"
#include "support/run_fixture.h"
#include "support/store_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::LogOf;
using testsupport::MessageLine;

// Each event as "line: what", the line being the one last counted.
class RecordingProgress : public stats::ScanProgress {
 public:
  explicit RecordingProgress(int linesPerNotice = 0) : linesPerNotice_(linesPerNotice) {}
  int LinesPerNotice() const override { return linesPerNotice_; }
  void LinesNoticed() override { Record("notice"); }
  void CallerMet(std::string_view columns) override { Record("caller " + std::string(columns)); }
  void UserFileOpened() override { Record("opened"); }
  void UserFileClosed() override { Record("closed"); }
  core::Number LastLine() const { return LineNumber(); }
  std::vector<std::string> events;

 private:
  void Record(const std::string& what) { events.push_back(std::to_string(LineNumber()) + ": " + what); }
  int linesPerNotice_;
};

struct ScanResult {
  std::vector<std::string> events;
  core::Number lastLine = 0;
  std::optional<std::string> callGoingOn;
};

ScanResult Scan(const std::string& log, int linesPerNotice = 0, const std::optional<std::string>& callGoingOn = {}) {
  testsupport::StoreHost host;
  host.SetUsers({{"ANN LEE", "001"}, {"BOB KING", "002"}});
  host.WriteFile("CALLER", log);
  host.BeginChange();
  core::InputFile callerLog;
  EXPECT_FALSE(callerLog.Open(host.machine.files(), "CALLER", core::loc::kCallerLogRead).failed());
  RecordingProgress progress(linesPerNotice);
  ScanResult result;
  stats::ConferenceNumbers labels;
  stats::MessageCounter counter(
      {host.run.users, host.run.conferenceTotals, *host.tables, host.run.startDateFile, host.run.notes}, labels);
  stats::ScannedLog scanned =
      testsupport::Ok(stats::ScanCallerLog(host.run.users, {callerLog}, labels, counter, progress, callGoingOn));
  result.callGoingOn = scanned.callGoingOn;
  result.events = progress.events;
  result.lastLine = progress.LastLine();
  return result;
}

// A caller who is not monitored, a monitored call ended by its logoff, and
// one still going on at the end of the log.
const std::string kLog = LogOf({
    kSeparatorLine,             // 1
    CallerLine("CAROL WHITE"),  // 2
    MessageLine("MAIN BOARD"),  // 3
    kLogoffLine,                // 4
    kSeparatorLine,             // 5
    CallerLine("Ann Lee"),      // 6
    MessageLine("MAIN BOARD"),  // 7
    MessageLine("FIDONET"),     // 8
    kLogoffLine,                // 9
    CallerLine("BOB KING"),     // 10
    MessageLine("RIME"),        // 11
});

TEST(ScanProgress, TellsTheCallersAndTheUserFilesOnTheLinesTheyComeOn) {
  ScanResult scan = Scan(kLog);
  EXPECT_EQ(scan.events, (std::vector<std::string>{
                             "2: caller CAROL WHITE",  // the name's columns as the line holds them
                             "6: caller Ann Lee", "6: opened", "9: closed", "10: caller BOB KING", "10: opened",
                             "11: closed",  // the call still going on is ended with the log
                         }));
  EXPECT_EQ(scan.lastLine, 11);
  EXPECT_EQ(scan.callGoingOn, "BOB KING");
}

TEST(ScanProgress, ACallGoingOnFromAnEarlierRunIsOpenedBeforeTheFirstLine) {
  ScanResult scan = Scan(LogOf({MessageLine("MAIN BOARD"), kLogoffLine}), 0, "ANN LEE");
  EXPECT_EQ(scan.events, (std::vector<std::string>{"0: opened", "2: closed"}));
  EXPECT_EQ(scan.lastLine, 2);
  EXPECT_EQ(scan.callGoingOn, std::nullopt);
}

TEST(ScanProgress, IsNoticedEverySoManyLinesAndNotAtAllWhenItAsksForNone) {
  std::vector<std::string> notices;
  for (const std::string& event : Scan(kLog, 4).events)
    if (event.ends_with("notice")) notices.push_back(event);
  // Lines passed over together (those of six blanks outside a monitored
  // call) are noticed together.
  EXPECT_EQ(notices, (std::vector<std::string>{"4: notice", "8: notice"}));
  for (const std::string& event : Scan(kLog, 0).events) EXPECT_FALSE(event.ends_with("notice")) << event;
}

}  // namespace
