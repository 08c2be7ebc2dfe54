#pragma once
#include <string>
#include <vector>

#include "core/text.h"

namespace report {

// The numbers of one report, in the order the report lists them. The run
// gathers them once; PELTRANO.RPT and every export are written from this
// one value, so they cannot disagree. Texts are kept as stored (code page
// 437); each writer converts them for its own form.

// One conference line: its label and the value of its count.
struct ConferenceMessages {
  std::string label;
  core::Number messages = 0;
};

// One user block of the user report.
struct UserMessages {
  int position = 0;  // the position in the list, which the report prints
  std::string name;
  std::vector<ConferenceMessages> conferences;  // highest count first, as listed
  core::Number total = 0;                       // the sum of the user's counts
};

struct ReportNumbers {
  std::string startDate;  // as stored in PELTRANO.DAT, not always a date
  std::string today;      // MM-DD-YYYY
  core::Number days = 1;  // the day count of the report header
  std::vector<UserMessages> users;              // free positions left out
  std::vector<ConferenceMessages> conferences;  // as the conference report lists them
  core::Number total = 0;                       // the grand total
};

}  // namespace report
