#include "report/user_report.h"

#include "report/report_lines.h"

namespace report {

std::string UserBlock(int position, const std::string& name, const store::ConferenceTable& confs) {
  return Line(core::PrintedNumber(position) + ")  " + name) + Line(" ") + ConferenceLines(confs) + Line(" ") +
         Line("      User is active in" + core::PrintedNumber(confs.size()) + "conferences.") +
         Line("      Total messages left:" + core::PrintedNumber(TotalCount(confs))) + BlankLines(3);
}

}  // namespace report
