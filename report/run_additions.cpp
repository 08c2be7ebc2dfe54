#include "report/run_additions.h"

#include <algorithm>

namespace report {
namespace {

using Counts = std::map<std::string, core::Number>;

// Each conference's count less what it held before, given to the first
// entry of its label (a hand-edited file may hold a label twice; the sum
// stays right). A count never goes down in a run: a smaller one is 0 added.
std::vector<core::Number> Added(const std::vector<ConferenceMessages>& after, const Counts* before) {
  Counts now;
  for (const ConferenceMessages& conference : after)
    now[conference.label] = core::SaturatingAdd(now[conference.label], conference.messages);
  std::vector<core::Number> added;
  added.reserve(after.size());
  for (const ConferenceMessages& conference : after) {
    auto sum = now.find(conference.label);
    if (sum == now.end()) {
      added.push_back(0);  // the label's first entry took it
      continue;
    }
    core::Number was = 0;
    if (before)
      if (auto found = before->find(conference.label); found != before->end()) was = found->second;
    added.push_back(std::max<core::Number>(0, sum->second - was));
    now.erase(sum);
  }
  return added;
}

core::Number Sum(const std::vector<core::Number>& values) {
  core::Number sum = 0;
  for (core::Number value : values) sum = core::SaturatingAdd(sum, value);
  return sum;
}

}  // namespace

core::Number RunAdditions::OfUserConference(std::size_t user, std::size_t conference) const {
  if (user >= users.size() || conference >= users[user].conferences.size()) return 0;
  return users[user].conferences[conference];
}

Counts CountsBefore::CountsOf(const store::ConferenceTable& table) {
  Counts counts;
  for (const store::Conference& entry : table) counts[entry.label] = core::SaturatingAdd(counts[entry.label], entry.count);
  return counts;
}

void CountsBefore::KeepUser(int position, const store::ConferenceTable& table) { users_[position] = CountsOf(table); }

void CountsBefore::KeepConferences(const store::ConferenceTable& totals) { conferences_ = CountsOf(totals); }

RunAdditions CountsBefore::AddedTo(const ReportNumbers& after) const {
  RunAdditions added;
  for (const UserMessages& user : after.users) {
    auto kept = users_.find(user.position);
    RunAdditions::User& counted = added.users.emplace_back();
    counted.conferences = Added(user.conferences, kept == users_.end() ? nullptr : &kept->second);
    counted.total = Sum(counted.conferences);
  }
  added.conferences = Added(after.conferences, &conferences_);
  added.total = Sum(added.conferences);
  return added;
}

}  // namespace report
