#include "report/report_numbers.h"

namespace report {

std::vector<ConferenceMessages> ConferencesOf(const store::ConferenceTable& table) {
  std::vector<ConferenceMessages> conferences;
  conferences.reserve(static_cast<std::size_t>(table.size()));
  for (const store::Conference& entry : table) conferences.push_back({entry.label, entry.count});
  return conferences;
}

core::Number TotalOf(const std::vector<ConferenceMessages>& conferences) {
  core::Number total = 0;
  for (const ConferenceMessages& conference : conferences) total = core::SaturatingAdd(total, conference.messages);
  return total;
}

UserMessages UserNumbers(int position, const std::string& name, const store::ConferenceTable& sorted) {
  UserMessages user{position, name, ConferencesOf(sorted), 0};
  user.total = TotalOf(user.conferences);
  return user;
}

}  // namespace report
