#include "report/user_report.h"

#include "report/report_lines.h"

namespace report {

std::string UserBlock(const UserMessages& user) {
  return Line(core::PrintedNumber(user.position) + ")  " + user.name) + Line(" ") + ConferenceLines(user.conferences) +
         Line(" ") +
         Line("      User is active in" + core::PrintedNumber(static_cast<core::Number>(user.conferences.size())) +
              "conferences.") +
         Line("      Total messages left:" + core::PrintedNumber(user.total)) + BlankLines(3);
}

}  // namespace report
