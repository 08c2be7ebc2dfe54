#pragma once
#include <string>

namespace store {

constexpr int kDefaultMaxUsers = 20;
constexpr int kDefaultMaxUserConfs = 40;
constexpr int kDefaultMaxGlobalConfs = 40;

// Start-up: reads StartDate and the three limits from PELTRANO.DAT, or
// creates the file with today's date and three zeros when it cannot be
// opened. Limits read as 0 take their defaults in memory only.
void LoadOrCreateStartDateFile();

// Writes PELTRANO.DAT anew from StartDate and the limits in memory.
void WriteStartDateFile(int location);

// The value of a number item of PELTRANO.DAT as a table limit: a fraction
// is rounded to the nearest whole number; a value below zero or beyond the
// 16-bit range is fatal.
int LimitValue(const std::string& item, int location);

}  // namespace store
