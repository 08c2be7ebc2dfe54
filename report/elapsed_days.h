#pragma once
#include <array>
#include <string_view>

#include "core/text.h"

namespace report {

// The days of each month, 1 to 12: February always 28, no leap years.
inline constexpr std::array<int, 13> kMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days the statistics cover, from the start date to today (both
// MM-DD-YYYY), months from kMonthDays, at least 1. A date whose month is not
// 1 to 12 is no date the table can count from: it gives 1, as a start date
// of today does.
core::Number CountElapsedDays(std::string_view startDate, std::string_view today);

}  // namespace report
