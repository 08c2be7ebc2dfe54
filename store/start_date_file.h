#pragma once
#include <string>

#include "core/file_result.h"

namespace store {

constexpr int kDefaultMaxUsers = 20;
constexpr int kDefaultMaxUserConfs = 40;
constexpr int kDefaultMaxGlobalConfs = 40;

// What PELTRANO.DAT holds: the start date and the three limits.
struct StartDateFile {
  std::string StartDate;
  int MaxUsers = 0;
  int MaxUserConfs = 0;
  int MaxGlobalConfs = 0;
};

// Start-up: reads PELTRANO.DAT, or creates it with today's date and three
// zeros when it cannot be opened. Limits read as 0 take their defaults in
// memory only. A failed read or a limit out of range is raised.
StartDateFile LoadOrCreateStartDateFile();

// Writes PELTRANO.DAT anew.
core::FileResult WriteStartDateFile(const StartDateFile& dat, int location);

// Whether `text` is a real date in the form MM-DD-YYYY: two-digit month
// 01 to 12, two-digit day that exists in that month (29 February in leap
// years only), four-digit year from 0001, hyphens between.
bool IsStartDate(const std::string& text);

// The value of a number item of PELTRANO.DAT as a table limit: a fraction
// is rounded to the nearest whole number; a value below zero or beyond the
// 16-bit range is raised.
int LimitValue(const std::string& item, int location);

}  // namespace store
