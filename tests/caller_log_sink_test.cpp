// The scan tells its sink of the monitored calls and their messages, in the
// log's order, with the users, labels and lines they came on, whatever
// counts them: the counting and the history are told the same.
#include "stats/caller_log_sink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/locations.h"
#include "stats/caller_log_scan.h"
#include "stats/conference_numbers.h"
#include "support/results.h"
#include "support/run_fixture.h"
#include "support/store_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::LogOf;
using testsupport::MessageLine;

// Each event as a line of text; a message names the line that ends where
// it says, from the offsets of the log's line ends.
class RecordingSink : public stats::CallerLogSink {
 public:
  RecordingSink(std::vector<std::uint64_t> lineEnds, std::uint64_t startOffset, core::Number linesBefore)
      : lineEnds_(std::move(lineEnds)), startOffset_(startOffset), linesBefore_(linesBefore) {}

  bool CallBegins(const stats::MonitoredCall& call) override {
    std::string event = "begins " + call.name + " (" + std::to_string(call.user) + ")";
    event += call.goesOn() ? " going on" : " at " + std::to_string(call.lineNumber);
    if (call.day) event += " on " + std::to_string(*call.day);
    events.push_back(event);
    return true;
  }
  void Message(const stats::MessageLeft& message) override {
    std::string event = "message " + message.text;
    if (message.label == stats::ConferenceNumbers::kNone) event += " (unnumbered)";
    events.push_back(event + " at " + LineEndingAt(message.lineEnd));
  }
  bool CallEnds() override {
    events.push_back("ends");
    return true;
  }
  std::vector<std::string> events;

 private:
  std::string LineEndingAt(std::uint64_t offset) const {
    for (std::size_t line = 0; line < lineEnds_.size(); ++line)
      if (startOffset_ + lineEnds_[line] == offset) return std::to_string(linesBefore_ + 1 + line);
    return "offset " + std::to_string(offset);
  }
  std::vector<std::uint64_t> lineEnds_;
  std::uint64_t startOffset_;
  core::Number linesBefore_;
};

TEST(CallerLogSink, HearsTheMonitoredCallsInTheLogsOrderWithTheirLines) {
  // The part of the log an /I run reads on from line 3, at offset 1000, with
  // ANN LEE's call going on there.
  const std::vector<std::string> lines = {
      MessageLine("MAIN BOARD"),                              // 4: the call going on
      kLogoffLine,                                            // 5
      kSeparatorLine,                                         // 6
      CallerLine("CAROL WHITE"),                              // 7: not monitored
      MessageLine("MAIN BOARD"),                              // 8
      kLogoffLine,                                            // 9
      "11-30-26 (08:14) BOB KING (SPRINGFIELD, IL)  Node 1",  // 10: before the start date
      MessageLine("RIME"),                                    // 11
      CallerLine("Ann Lee"),                                  // 12: ends BOB KING's call
      MessageLine("fidonet"),                                 // 13
      "      Message Left:",                                  // 14: no label
      MessageLine("MAIN BOARD"),                              // 15: the log ends inside the call
  };
  std::vector<std::uint64_t> lineEnds;
  std::uint64_t end = 0;
  for (const std::string& line : lines) lineEnds.push_back(end += line.size() + 2);

  testsupport::StoreHost host;
  host.SetUsers({{"ANN LEE", "001"}, {"BOB KING", "002"}});
  host.WriteFile("CALLER", LogOf(lines));
  core::InputFile callerLog;
  ASSERT_FALSE(callerLog.Open(host.machine.files(), "CALLER", core::loc::kCallerLogRead).failed());
  stats::ConferenceNumbers labels;
  RecordingSink sink(lineEnds, 1000, 3);
  stats::UnseenScanProgress progress;
  stats::CallerLogToScan log{callerLog};
  log.startOffset = 1000;
  log.linesBefore = 3;
  stats::ScannedLog scanned =
      testsupport::Ok(stats::ScanCallerLog(host.run.users, log, labels, sink, progress, std::string("ANN LEE")));

  EXPECT_EQ(sink.events, (std::vector<std::string>{
                             "begins ANN LEE (0) going on", "message MAIN BOARD at 4", "ends",
                             "begins BOB KING (1) at 10 on 20261130",  // the counting passes it over, by its day
                             "message RIME at 11", "ends", "begins ANN LEE (0) at 12 on 20261220",
                             "message FIDONET at 13",  // upper-cased
                             "message MAIN BOARD at 15",
                             "ends",  // with the log
                         }));
  EXPECT_EQ(scanned.lines, 15);
  EXPECT_EQ(scanned.callGoingOn, "ANN LEE");
}

// A sink that cannot follow a call ends the scan with its failure, which
// names the line.
class RefusingSink : public stats::CallerLogSink {
 public:
  bool CallBegins(const stats::MonitoredCall&) override { return false; }
  void Message(const stats::MessageLeft&) override {}
  bool CallEnds() override { return true; }
  core::Status TakeFailure() override { return core::Failure{61, 230}; }
};

TEST(CallerLogSink, ItsFailureEndsTheScanAndNamesTheLine) {
  testsupport::StoreHost host;
  host.SetUsers({{"ANN LEE", "001"}});
  host.WriteFile("CALLER", LogOf({kSeparatorLine, CallerLine("CAROL WHITE"), kLogoffLine, CallerLine("ANN LEE")}));
  core::InputFile callerLog;
  ASSERT_FALSE(callerLog.Open(host.machine.files(), "CALLER", core::loc::kCallerLogRead).failed());
  stats::ConferenceNumbers labels;
  RefusingSink sink;
  stats::UnseenScanProgress progress;
  core::Failure failure =
      testsupport::FailureOf(stats::ScanCallerLog(host.run.users, {callerLog}, labels, sink, progress).status());
  EXPECT_EQ(failure.errorNumber, 61);
  EXPECT_EQ(failure.logLine, 4);
}

}  // namespace
