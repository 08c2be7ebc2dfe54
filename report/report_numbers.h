#pragma once
#include <string>
#include <vector>

#include "core/status.h"
#include "core/text.h"
#include "store/conference_table.h"
#include "store/history_file.h"

namespace report {

// The numbers of one report, in the order the report lists them. The run
// gathers them once, as it sorts the tables; PELTRANO.RPT and every export
// are written from this one value, so they cannot disagree. Texts are kept
// as stored (code page 437); each writer converts them for its own form.

// One conference line: its label and the value of its count.
struct ConferenceMessages {
  std::string label;
  core::Number messages = 0;
};

// One user block of the user report.
struct UserMessages {
  int position = 0;  // in the list, counted from 1: the number the report prints
  std::string name;
  std::vector<ConferenceMessages> conferences;  // highest count first, as listed
  core::Number total = 0;                       // the sum of the user's counts
};

// What the header of both reports shows.
struct ReportPeriod {
  std::string startDate;  // as stored in PELTRANO.DAT, not always a date
  std::string today;      // MM-DD-YYYY
  core::Number elapsedDays = 0;
};

// Where the exports read each user's conferences from, one user at a time,
// when the numbers do not hold them: at the program's limits (999 users of
// 3,000 conferences) they are far too many to hold. A reader that fails
// keeps its first failure, and from then on gives no conferences.
class UserConferencesReader {
 public:
  virtual ~UserConferencesReader() = default;
  // The conferences of `user` as the report lists them, into `conferences`.
  virtual void Read(const UserMessages& user, std::vector<ConferenceMessages>& conferences) = 0;
  virtual const core::Status& failure() const = 0;
};

struct ReportNumbers {
  ReportPeriod period;
  // When the report was written, local time in ISO 8601 with the offset
  // from UTC where known: 2026-12-22T03:14:15+01:00 (the exports say it).
  std::string written;
  // Free positions left out. With `conferencesOf`, each without its
  // conferences (its total is there): ForEachUser reads them.
  std::vector<UserMessages> users;
  UserConferencesReader* conferencesOf = nullptr;
  std::vector<ConferenceMessages> conferences;  // as the conference report lists them
  core::Number total = 0;                       // the grand total
  // The history (PELTRANO.HST), sorted by month, user and conference.
  store::HistoryRows history;

  // `each(user, u)` for every user in order, with the user's conferences;
  // the user given is valid only during the call.
  template <typename Each>
  void ForEachUser(Each each) const {
    UserMessages read;
    for (std::size_t u = 0; u < users.size(); ++u) {
      if (!conferencesOf) {
        each(users[u], u);
        continue;
      }
      read.position = users[u].position;
      read.name = users[u].name;
      read.total = users[u].total;
      conferencesOf->Read(users[u], read.conferences);
      each(static_cast<const UserMessages&>(read), u);
    }
  }
};

// A table's conferences in the table's order (the caller sorts it first).
std::vector<ConferenceMessages> ConferencesOf(const store::ConferenceTable& table);
core::Number TotalOf(const std::vector<ConferenceMessages>& conferences);

// A user block's numbers from the user's sorted table.
UserMessages UserNumbers(int position, const std::string& name, const store::ConferenceTable& sorted);

}  // namespace report
