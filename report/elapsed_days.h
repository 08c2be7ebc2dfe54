#pragma once
#include <array>
#include <string_view>

#include "core/text.h"

namespace report {

// The days the statistics cover, from the start date to today (both
// MM-DD-YYYY): months from MonthDays (February always 28, no leap years),
// at least 1. A date whose month is not 1 to 12 is no date the table can
// count from: it gives 1, as a start date of today does.
core::Number CountElapsedDays(std::string_view startDate, std::string_view today,
                              const std::array<int, 13>& monthDays);

// ElapsedDays from StartDate and today's date.
void ComputeElapsedDays();

}  // namespace report
