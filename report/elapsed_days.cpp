#include "report/elapsed_days.h"

namespace report {
namespace {

constexpr core::Number kDaysInYear = 365;

struct DateFields {
  core::Number month;
  core::Number day;
  core::Number year;
};

// The value of characters `from` to `from + length - 1` (counted from 1),
// as far as the text has them.
core::Number FieldValue(std::string_view date, std::size_t from, std::size_t length) {
  if (date.size() < from) return 0;
  return core::CountValue(date.substr(from - 1, length));
}

// Month from characters 1-2, day from 4-5. The year is taken whole from
// characters 7-10, so that a start date of 1999 and a today of 2000 are a
// year apart and not 99 years the wrong way.
DateFields FieldsOf(std::string_view date) {
  return {FieldValue(date, 1, 2), FieldValue(date, 4, 2), FieldValue(date, 7, 4)};
}

bool IsMonth(core::Number month) { return month >= 1 && month <= 12; }

}  // namespace

core::Number CountElapsedDays(std::string_view startDate, std::string_view today) {
  DateFields start = FieldsOf(startDate);
  DateFields now = FieldsOf(today);
  if (!IsMonth(start.month) || !IsMonth(now.month)) return 1;

  core::Number years = now.year - start.year;
  core::Number days = 0;
  core::Number part = 0;
  if (now.month == start.month) {
    part = now.day - start.day;
  } else {
    days = kMonthDays[start.month] - start.day;  // the rest of the start month
    for (core::Number month = start.month;;) {
      if (++month > 12) {
        month = 1;
        --years;
      }
      if (month == now.month) {
        part += now.day;
        break;
      }
      part += kMonthDays[month];
    }
  }
  if (part < 0) {
    part += kDaysInYear;
    --years;
  }
  days += part + kDaysInYear * years;
  return days > 0 ? days : 1;
}

}  // namespace report
