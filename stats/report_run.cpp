#include "stats/report_run.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "report/conference_report.h"
#include "report/elapsed_days.h"
#include "report/report_lines.h"
#include "report/report_numbers.h"
#include "report/user_report.h"
#include "stats/report_exports.h"
#include "stats/run_screen.h"
#include "stats/statistics_update.h"
#include "store/global_conf.h"
#include "textui/status_line.h"

namespace stats {
namespace {

platform::Console& Console() { return platform::TheHost().console(); }

// Each block is written from the numbers it adds to `numbers`, so the
// exports made from them later show what the report shows.
void WriteUserReport(core::OutputFile& rpt, store::RunData& run, report::ReportNumbers& numbers) {
  core::RaiseIfFailed(rpt.Write(report::ReportHeader(report::kUserReportTitle, numbers.period)));
  for (int index = 0; index < run.Users.size(); ++index) {
    const store::UserEntry& user = run.Users[index];
    if (user.name == store::kFreeName) continue;
    // Loaded for reading only: nothing writes the user's file back, so the
    // sort below stays in memory.
    OpenUserStats(run, run.Users.StatsFileName(index));
    run.User.UserFileOpen = false;
    ShowReportedUserName(user.name);
    run.User.UserConf.SortByCount();
    numbers.users.push_back(report::UserNumbers(index + 1, user.name, run.User.UserConf));
    core::RaiseIfFailed(rpt.Write(report::UserBlock(numbers.users.back())));
  }
  core::RaiseIfFailed(rpt.Write(report::kFormFeedLine));
}

void WriteConferenceReport(core::OutputFile& rpt, store::RunData& run, report::ReportNumbers& numbers) {
  rpt.SetLocation(core::loc::kConfReportWrite);
  textui::ClearStatusLine();
  Console().Locate(textui::kStatusRow, 2);
  ShowStatusProgress("Writing Conference Report ..");
  core::RaiseIfFailed(rpt.Write(report::ReportHeader(report::kConferenceReportTitle, numbers.period)));
  ShowStatusProgress("Sorting ..");
  run.GlobalConf.SortByCount();
  numbers.conferences = report::ConferencesOf(run.GlobalConf);
  numbers.total = report::TotalOf(numbers.conferences);
  core::RaiseIfFailed(rpt.Write(report::ConferenceReportBody(numbers)));
}

}  // namespace

core::RunOutcome WriteReports(store::RunData& run, const ReportFiles& files) {
  textui::ClearStatusLine();
  Console().Locate(textui::kStatusRow, 2);
  Console().SetColors(13, 9);
  Console().WriteLine("Writing User Report ..");
  platform::TheHost().display().Changed();
  std::string today = platform::TheHost().clock().Today();
  report::ReportNumbers numbers;
  numbers.period = {run.Dat.StartDate, today, report::CountElapsedDays(run.Dat.StartDate, today)};

  core::OutputFile rpt;
  core::RaiseIfFailed(rpt.Create(files.report, core::loc::kUserReportWrite));
  WriteUserReport(rpt, run, numbers);
  WriteConferenceReport(rpt, run, numbers);
  core::RaiseIfFailed(rpt.Close());

  core::RaiseIfFailed(store::SaveGlobalConf(run.GlobalConf, files.totals));
  core::RunOutcome outcome;
  WriteExports(numbers, run.Exports, outcome);
  // At the cursor, right after "Sorting ..".
  Console().SetColors(13, 9);
  core::ShowEndLine(outcome, "Done!  See PELTRANO.RPT for statistics.");
  return outcome;
}

}  // namespace stats
