#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "store/history_file.h"

namespace report {

using PerMonth = std::map<store::Month, core::Number>;

// The months a chart of the history shows, one column each, and the month
// still going on (today's), which is drawn as partial with its days so far.
struct MonthAxis {
  std::vector<store::Month> months;
  std::optional<store::Month> partial;
  int daysSoFar = 0;
  int daysInMonth = 0;
};

// How many months one label of the axis covers (1, 2 or 3) when the
// chart is `widthPx` wide, and the narrowest a column may be (in pixels)
// so that its value and a label every third month still fit: with many
// months the chart is then wider than the screen and scrolls.
struct AxisLayout {
  int step = 1;
  double smallestColumnPx = 0;
};
AxisLayout LayOutAxis(std::size_t months, int valueDigits, double widthPx);

// A column chart of `counts`, one column per month of the axis, each with
// its value above it (0 for a month without messages) and its height
// against the chart's own largest count, which the chart states as its
// scale. The month axis labels every month, or every second or third,
// as the width of a desktop or a phone allows; the partial month is
// marked. An HTML table laid out by the browser (no script), hidden from
// screen readers, who read the table of numbers that follows each chart.
// `kind` is the CSS class of the chart's colours.
std::string MonthColumnChart(const MonthAxis& axis, const PerMonth& counts, const std::string& kind);

}  // namespace report
