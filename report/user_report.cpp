#include "report/user_report.h"

#include <string>

#include "core/state.h"
#include "platform/host.h"
#include "report/report_lines.h"
#include "store/user_list.h"
#include "store/user_stats.h"
#include "textui/status_row.h"

namespace report {
namespace {

using textui::kStatusRow;
constexpr int kNameColumn = 35;
constexpr int kNameBlanks = 24;
constexpr int kLastStatusColumn = 79;  // a long name is cut here, never wrapped

void ShowUserName(const std::string& name) {
  platform::Console& console = platform::TheHost().console();
  console.SetColors(14, 9);
  console.Locate(kStatusRow, kNameColumn);
  console.Write(std::string(kNameBlanks, ' '));
  console.Locate(kStatusRow, kNameColumn);
  console.WriteLine(std::string_view(name).substr(0, kLastStatusColumn - kNameColumn + 1));
  platform::TheHost().display().Changed();
}

void WriteUserBlock(core::OutputFile& report, int position) {
  core::ProgramState& s = core::State();
  // Loaded for reading only: released at once, so the sort below never
  // reaches the user's file.
  store::LoadUserStats(store::StatsFileName(position));
  store::ReleaseUserStats();
  ShowUserName(s.UserList[position].name);

  report.WriteLine(core::PrintedNumber(position) + ")  " + s.UserList[position].name);
  report.WriteLine(" ");
  core::Number total = WriteSortedConferences(report, s.UserConf, s.UserConfCount);
  report.WriteLine(" ");
  report.WriteLine("      User is active in" + core::PrintedNumber(s.UserConfCount) + "conferences.");
  report.WriteLine("      Total messages left:" + core::PrintedNumber(total));
  WriteBlankLines(report, 3);
}

}  // namespace

void WriteUserReport(core::OutputFile& report) {
  const core::ProgramState& s = core::State();
  WriteReportHeader(report, "Peltrano v1.0 User Report");
  for (int position = 1; position <= s.UserCount; ++position)
    if (s.UserList[position].name != store::kFreeName) WriteUserBlock(report, position);
  WriteFormFeedLine(report);
}

}  // namespace report
