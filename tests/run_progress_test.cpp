// The reports tell the run's progress, and only that, to whoever follows it:
// the users' files in, the events out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/report_run.h"
#include "stats/run_progress.h"
#include "store/stats_tables.h"
#include "support/store_fixture.h"

namespace {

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
  stats::WriteReports(host.run, host.Change(), progress);
  EXPECT_EQ(progress.events, (std::vector<std::string>{"user report", "opened", "reported ANN LEE", "opened",
                                                       "reported BOB KING", "conference report", "sorted"}));
}

}  // namespace
