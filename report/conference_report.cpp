#include "report/conference_report.h"

#include "report/report_lines.h"

namespace report {

std::string ConferenceReportBody(const ReportNumbers& numbers) {
  return ConferenceLines(numbers.conferences) + Line(" ") +
         Line("      A total of" + core::PrintedNumber(static_cast<core::Number>(numbers.conferences.size())) +
              "conferences are active") +
         Line("      Total messages left in all conferences:" + core::PrintedNumber(numbers.total)) + BlankLines(3) +
         kFormFeedLine;
}

}  // namespace report
