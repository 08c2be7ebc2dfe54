#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text.h"
#include "report/report_numbers.h"
#include "store/conference_table.h"

namespace report {

// What one statistics run counted, beside the numbers of its report: for
// each user of the report (in its order) the messages added to each of the
// user's conferences (in their order) and their sum, the same for the
// conferences of the totals, and the grand sum. Empty (0 everywhere) for a
// report that counted nothing.
struct RunAdditions {
  // A user's additions that are not 0, by the index of the conference in
  // the user's list, in that order: most of 999 users of 3,000 conferences
  // add nothing in a run.
  struct User {
    std::vector<std::pair<std::uint32_t, core::Number>> conferences;
    core::Number total = 0;
  };
  std::vector<User> users;
  std::vector<core::Number> conferences;
  core::Number total = 0;

  // 0 where nothing is known: the writers ask by the report's indexes.
  core::Number OfUser(std::size_t user) const { return user < users.size() ? users[user].total : 0; }
  core::Number OfUserConference(std::size_t user, std::size_t conference) const;
  core::Number OfConference(std::size_t conference) const {
    return conference < conferences.size() ? conferences[conference] : 0;
  }
};

// The counts as they stood before a run counted, kept apart from the
// counting itself: set against the report's numbers afterwards, they give
// what the run added.
class CountsBefore {
 public:
  // The counts of the user at this list position (counted from 1).
  void KeepUser(int position, const store::ConferenceTable& table);
  void KeepConferences(const store::ConferenceTable& totals);
  RunAdditions AddedTo(const ReportNumbers& after) const;

  // The same a user at a time, for users whose counts are not all held:
  // what the next user of the report added, from its conferences as listed
  // after the run and its table before it, appended to `added`.
  static void AddUser(const std::vector<ConferenceMessages>& after, const store::ConferenceTable& before,
                      RunAdditions& added);
  // What the totals added, into `added`, once every user is in it.
  void AddConferences(const std::vector<ConferenceMessages>& after, RunAdditions& added) const;

 private:
  // A table's counts by the number of their label, in the order of those
  // numbers, a label held twice summed. Each label is kept once, however
  // many users' tables hold it: 999 users of 3,000 conferences are 16 bytes
  // an entry, not a text and a tree node each.
  using Counts = std::vector<std::pair<std::uint32_t, core::Number>>;
  Counts CountsOf(const store::ConferenceTable& table);
  core::Number CountIn(const Counts& counts, const std::string& label) const;
  std::unordered_map<std::string, std::uint32_t> labels_;
  std::map<int, Counts> users_;
  Counts conferences_;
};

}  // namespace report
