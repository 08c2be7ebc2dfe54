#include "report/conference_report.h"

#include "core/error_trap.h"
#include "core/locations.h"
#include "core/state.h"
#include "platform/host.h"
#include "report/report_lines.h"
#include "store/global_conf.h"
#include "store/status_line.h"
#include "textui/status_row.h"

namespace report {
namespace {

void ShowProgress(const char* text) {
  platform::Console& console = platform::TheHost().console();
  console.SetColors(13, 9);
  console.Write(text);
  platform::TheHost().display().Changed();
}

}  // namespace

void WriteConferenceReport(core::OutputFile& report) {
  core::ProgramState& s = core::State();
  report.SetLocation(core::loc::kConfReportWrite);
  store::ClearStatusLine();
  platform::TheHost().console().Locate(textui::kStatusRow, 2);
  ShowProgress("Writing Conference Report ..");
  WriteReportHeader(report, "Peltrano v1.0 Conf Report");
  ShowProgress("Sorting ..");
  core::Number grandTotal = WriteSortedConferences(report, s.GlobalConf, s.GlobalConfCount);
  report.WriteLine(" ");
  report.WriteLine("      A total of" + core::PrintedNumber(s.GlobalConfCount) + "conferences are active");
  report.WriteLine("      Total messages left in all conferences:" + core::PrintedNumber(grandTotal));
  WriteBlankLines(report, 3);
  WriteFormFeedLine(report);
  report.Close();
  store::SaveGlobalConf();
  // At the cursor, right after "Sorting ..", and kept for standard output.
  platform::TheHost().console().SetColors(13, 9);
  core::ShowEndLine("Done!  See PELTRANO.RPT for statistics.");
}

}  // namespace report
