#include "report/report_run.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "report/conference_report.h"
#include "report/elapsed_days.h"
#include "report/user_report.h"
#include "store/status_line.h"
#include "textui/status_row.h"

namespace report {

void WriteReports() {
  store::ClearStatusLine();
  platform::Console& console = platform::TheHost().console();
  console.Locate(textui::kStatusRow, 2);
  console.SetColors(13, 9);
  console.WriteLine("Writing User Report ..");
  platform::TheHost().display().Changed();
  ComputeElapsedDays();

  core::OutputFile report;
  report.Create("PELTRANO.RPT", core::loc::kUserReportWrite);
  WriteUserReport(report);
  WriteConferenceReport(report);
  core::EndProgram(core::exit_status::kDone);
}

}  // namespace report
