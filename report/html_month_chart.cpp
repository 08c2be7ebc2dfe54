#include "report/html_month_chart.h"

#include <algorithm>
#include <cstdio>

namespace report {
namespace {

using store::Month;

// What the axis and the values need, in CSS pixels at the chart's font
// (.75rem of 16 pixels): a digit is at most 7.2 pixels wide, a label
// ("Sep" over "2026") 30, each with a little room on both sides.
constexpr double kDigitPx = 7.2;
constexpr double kValueRoomPx = 6;
constexpr double kLabelPx = 36;
// The narrowest the chart is drawn on either side of the page's one
// breakpoint (36rem): a desktop's window just wider than it, and a phone
// of 320 pixels, each less the page's margins and a user block's frame.
constexpr double kWideChartPx = 500;
constexpr double kNarrowChartPx = 280;

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int Digits(core::Number value) {
  int digits = 1;
  for (core::Number rest = value < 0 ? -value : value; rest >= 10; rest /= 10) ++digits;
  return digits + (value < 0 ? 1 : 0);
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

core::Number CountOf(const PerMonth& counts, Month month) {
  auto found = counts.find(month);
  return found == counts.end() ? 0 : found->second;
}

std::string Column(core::Number value, core::Number largest, bool partial) {
  std::string classes = partial ? "column partial" : "column";
  if (value <= 0)
    return "<td><div class=\"plot\"><span class=\"" + classes + " empty\"><span class=\"value\">" +
           std::to_string(value) + "</span></span></div></td>";
  double height = largest > 0 ? 100.0 * static_cast<double>(value) / static_cast<double>(largest) : 0;
  return "<td><div class=\"plot\"><span class=\"" + classes + "\" style=\"height:" + Fixed(height) +
         "%\"><span class=\"value\">" + std::to_string(value) + "</span></span></div></td>";
}

// One row of labels, each over `step` months: the month's name, and its
// year where the year is new to the row.
std::string AxisRow(const std::vector<Month>& months, int step, const char* which) {
  // A label of one month stands under its column, one of more at the
  // first month it covers, where a tick marks it.
  std::string out = std::string("<tr class=\"axis ") + which + (step == 1 ? " each" : "") + "\">";
  int shownYear = 0;
  for (std::size_t i = 0; i < months.size(); i += static_cast<std::size_t>(step)) {
    std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(step), months.size() - i);
    int year = months[i] / 100, month = months[i] % 100;
    std::string name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::to_string(month);
    std::string yearLine = year != shownYear ? std::to_string(year) : "";
    shownYear = year;
    out += "<td colspan=\"" + std::to_string(span) + "\"><span class=\"label\"><span>" + name + "</span><span>" +
           (yearLine.empty() ? "&#160;" : yearLine) + "</span></span></td>";
  }
  return out + "</tr>\n";
}

}  // namespace

AxisLayout LayOutAxis(std::size_t months, int valueDigits, double widthPx) {
  AxisLayout layout;
  layout.smallestColumnPx = std::max(kDigitPx * valueDigits + kValueRoomPx, kLabelPx / 3);
  if (months == 0) return layout;
  double column = std::max(widthPx / static_cast<double>(months), layout.smallestColumnPx);
  while (layout.step < 3 && column * layout.step < kLabelPx) ++layout.step;
  return layout;
}

std::string MonthColumnChart(const MonthAxis& axis, const PerMonth& counts, const std::string& kind) {
  core::Number largest = 0;
  for (Month month : axis.months) largest = std::max(largest, CountOf(counts, month));
  int digits = Digits(largest);
  AxisLayout wide = LayOutAxis(axis.months.size(), digits, kWideChartPx);
  AxisLayout narrow = LayOutAxis(axis.months.size(), digits, kNarrowChartPx);
  double smallest = static_cast<double>(axis.months.size()) * wide.smallestColumnPx / 16;  // in rem

  std::string out = "<p class=\"scale\" aria-hidden=\"true\">Scale: 0 to " + std::to_string(largest) +
                    (largest == 1 ? " message" : " messages") + " (the dashed line)</p>\n";
  out += "<div class=\"trend-frame\"><table class=\"trend " + kind +
         "\" aria-hidden=\"true\" style=\"min-width:" + Fixed(smallest) + "rem\">\n<tr class=\"plots\">";
  for (Month month : axis.months) out += Column(CountOf(counts, month), largest, axis.partial == month);
  out += "</tr>\n" + AxisRow(axis.months, wide.step, "wide") + AxisRow(axis.months, narrow.step, "narrow");
  out += "</table></div>\n";
  if (axis.partial && std::find(axis.months.begin(), axis.months.end(), *axis.partial) != axis.months.end())
    out += "<p class=\"partial-note\" aria-hidden=\"true\"><span class=\"swatch " + kind + "\"></span>" +
           store::MonthText(*axis.partial) + " so far: " + std::to_string(axis.daysSoFar) + " of " +
           std::to_string(axis.daysInMonth) + " days</p>\n";
  return out;
}

}  // namespace report
