#include "stats/report_run.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "report/conference_report.h"
#include "report/elapsed_days.h"
#include "report/report_lines.h"
#include "report/user_report.h"
#include "stats/run_screen.h"
#include "stats/statistics_update.h"
#include "store/global_conf.h"
#include "textui/status_line.h"

namespace stats {
namespace {

constexpr const char* kReportFile = "PELTRANO.RPT";

platform::Console& Console() { return platform::TheHost().console(); }

report::ReportPeriod Period(const store::RunData& run, core::Number elapsedDays) {
  return {run.Dat.StartDate, platform::TheHost().clock().Today(), elapsedDays};
}

void WriteUserReport(core::OutputFile& rpt, store::RunData& run, core::Number elapsedDays) {
  core::RaiseIfFailed(rpt.Write(report::ReportHeader(report::kUserReportTitle, Period(run, elapsedDays))));
  for (int index = 0; index < run.Users.size(); ++index) {
    const store::UserEntry& user = run.Users[index];
    if (user.name == store::kFreeName) continue;
    // Loaded for reading only: nothing writes the user's file back, so the
    // sort below stays in memory.
    OpenUserStats(run.User, run.Users.StatsFileName(index));
    run.User.UserFileOpen = false;
    ShowReportedUserName(user.name);
    run.User.UserConf.SortByCount();
    core::RaiseIfFailed(rpt.Write(report::UserBlock(index + 1, user.name, run.User.UserConf)));
  }
  core::RaiseIfFailed(rpt.Write(report::kFormFeedLine));
}

void WriteConferenceReport(core::OutputFile& rpt, store::RunData& run, core::Number elapsedDays) {
  rpt.SetLocation(core::loc::kConfReportWrite);
  textui::ClearStatusLine();
  Console().Locate(textui::kStatusRow, 2);
  ShowStatusProgress("Writing Conference Report ..");
  core::RaiseIfFailed(rpt.Write(report::ReportHeader(report::kConferenceReportTitle, Period(run, elapsedDays))));
  ShowStatusProgress("Sorting ..");
  run.GlobalConf.SortByCount();
  core::RaiseIfFailed(rpt.Write(report::ConferenceReportBody(run.GlobalConf)));
}

}  // namespace

core::RunOutcome WriteReports(store::RunData& run) {
  textui::ClearStatusLine();
  Console().Locate(textui::kStatusRow, 2);
  Console().SetColors(13, 9);
  Console().WriteLine("Writing User Report ..");
  platform::TheHost().display().Changed();
  core::Number elapsedDays = report::CountElapsedDays(run.Dat.StartDate, platform::TheHost().clock().Today());

  core::OutputFile rpt;
  core::RaiseIfFailed(rpt.Create(kReportFile, core::loc::kUserReportWrite));
  WriteUserReport(rpt, run, elapsedDays);
  WriteConferenceReport(rpt, run, elapsedDays);
  core::RaiseIfFailed(rpt.Close());

  core::RaiseIfFailed(store::SaveGlobalConf(run.GlobalConf));
  // At the cursor, right after "Sorting ..".
  Console().SetColors(13, 9);
  return core::EndWithLine(core::exit_status::kDone, "Done!  See PELTRANO.RPT for statistics.");
}

}  // namespace stats
