#include "report/conference_report.h"

#include "report/report_lines.h"

namespace report {

std::string ConferenceReportBody(const store::ConferenceTable& globalConf) {
  return ConferenceLines(globalConf) + Line(" ") +
         Line("      A total of" + core::PrintedNumber(globalConf.size()) + "conferences are active") +
         Line("      Total messages left in all conferences:" + core::PrintedNumber(TotalCount(globalConf))) +
         BlankLines(3) + kFormFeedLine;
}

}  // namespace report
