#include "report/run_additions.h"

#include <algorithm>

namespace report {
namespace {

// Each conference's count less what it held before, given to the first
// entry of its label (a hand-edited file may hold a label twice; the sum
// stays right). A count never goes down in a run: a smaller one is 0 added.
template <typename CountBefore>
std::vector<core::Number> Added(const std::vector<ConferenceMessages>& after, CountBefore before) {
  std::map<std::string, core::Number> now;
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
    core::Number was = before(conference.label);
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

// A user's additions without their zeros.
RunAdditions::User UserAdditions(const std::vector<core::Number>& added) {
  RunAdditions::User user;
  for (std::size_t k = 0; k < added.size(); ++k)
    if (added[k] != 0) user.conferences.emplace_back(static_cast<std::uint32_t>(k), added[k]);
  user.conferences.shrink_to_fit();
  user.total = Sum(added);
  return user;
}

}  // namespace

core::Number RunAdditions::OfUserConference(std::size_t user, std::size_t conference) const {
  if (user >= users.size()) return 0;
  const auto& added = users[user].conferences;
  auto at = std::lower_bound(added.begin(), added.end(), conference,
                             [](const auto& entry, std::size_t wanted) { return entry.first < wanted; });
  return at != added.end() && at->first == conference ? at->second : 0;
}

CountsBefore::Counts CountsBefore::CountsOf(const store::ConferenceTable& table) {
  Counts counts;
  for (const store::Conference& entry : table) {
    auto [at, added] = labels_.try_emplace(entry.label, static_cast<std::uint32_t>(labels_.size()));
    counts.emplace_back(at->second, entry.count);
  }
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Counts summed;
  for (const auto& [label, count] : counts) {
    if (!summed.empty() && summed.back().first == label)
      summed.back().second = core::SaturatingAdd(summed.back().second, count);
    else
      summed.emplace_back(label, count);
  }
  summed.shrink_to_fit();
  return summed;
}

core::Number CountsBefore::CountIn(const Counts& counts, const std::string& label) const {
  auto number = labels_.find(label);
  if (number == labels_.end()) return 0;
  auto at = std::lower_bound(counts.begin(), counts.end(), number->second,
                             [](const auto& entry, std::uint32_t wanted) { return entry.first < wanted; });
  return at != counts.end() && at->first == number->second ? at->second : 0;
}

void CountsBefore::KeepUser(int position, const store::ConferenceTable& table) { users_[position] = CountsOf(table); }

void CountsBefore::KeepConferences(const store::ConferenceTable& totals) { conferences_ = CountsOf(totals); }

RunAdditions CountsBefore::AddedTo(const ReportNumbers& after) const {
  RunAdditions added;
  for (const UserMessages& user : after.users) {
    auto kept = users_.find(user.position);
    added.users.push_back(UserAdditions(Added(user.conferences, [&](const std::string& label) {
      return kept == users_.end() ? 0 : CountIn(kept->second, label);
    })));
  }
  AddConferences(after.conferences, added);
  return added;
}

void CountsBefore::AddUser(const std::vector<ConferenceMessages>& after, const store::ConferenceTable& before,
                           RunAdditions& added) {
  std::unordered_map<std::string_view, core::Number> was;
  for (const store::Conference& entry : before) was[entry.label] = core::SaturatingAdd(was[entry.label], entry.count);
  added.users.push_back(UserAdditions(Added(after, [&](const std::string& label) {
    auto found = was.find(label);
    return found == was.end() ? 0 : found->second;
  })));
}

void CountsBefore::AddConferences(const std::vector<ConferenceMessages>& after, RunAdditions& added) const {
  added.conferences = Added(after, [&](const std::string& label) { return CountIn(conferences_, label); });
  added.total = Sum(added.conferences);
}

}  // namespace report
