#pragma once
#include <string>

#include "platform/clock.h"
#include "store/folder_change.h"

namespace store {

constexpr const char* kStartDateFileName = "PELTRANO.DAT";

constexpr int kDefaultMaxUsers = 20;
constexpr int kDefaultMaxUserConferences = 40;
constexpr int kDefaultMaxTotalConferences = 40;

// What PELTRANO.DAT holds: the start date and the three limits.
struct StartDateFile {
  std::string startDate;
  int maxUsers = 0;             // line 2: the names PELTRANO.LST monitors
  int maxUserConferences = 0;   // line 3: the conferences of a user's statistics file
  int maxTotalConferences = 0;  // line 4: the conferences of PELTRANO.CNF
};

// Start-up: reads PELTRANO.DAT, or has the change create it with today's
// date and three zeros when it does not exist. Limits read as 0 take their
// defaults in memory only. A failed read or a limit out of range is the
// failure.
core::Result<StartDateFile> LoadOrCreateStartDateFile(FolderChange& change, platform::Clock& clock);

// PELTRANO.DAT to be written anew by the change.
void WriteStartDateFile(const StartDateFile& dat, FolderChange& change, int location);

// Whether `text` is a real date in the form MM-DD-YYYY: two-digit month
// 01 to 12, two-digit day that exists in that month (29 February in leap
// years only), four-digit year from 0001, hyphens between.
bool IsStartDate(const std::string& text);

// The value of a number item of PELTRANO.DAT as a table limit: a fraction
// is rounded to the nearest whole number; a value below zero or beyond the
// 16-bit range is the failure.
core::Result<int> LimitValue(const std::string& item, int location);

}  // namespace store
