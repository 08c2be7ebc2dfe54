#pragma once
#include <string>

#include "report/report_numbers.h"

namespace report {

// The HTML report's section "Over time": the history's messages per month,
// in total and for each user (deleted users too, under their names), each
// as a column chart drawn in inline SVG like the page's bars (hidden from
// screen readers) followed by a table of the same numbers.
std::string HistorySection(const ReportNumbers& numbers);

// The section's own style, added to the page's.
inline constexpr const char* kHtmlHistoryStyle = R"css(
svg.trend { display: block; width: 100%; height: 8rem; margin: .5rem 0 0;
  border-bottom: 1px solid var(--line); }
svg.trend rect { fill: var(--bar); }
.user svg.trend { height: 3.5rem; }
.user svg.trend rect { fill: var(--bar-user); }
.axis { display: flex; justify-content: space-between; font-size: .8rem; color: var(--muted); margin: 0 0 .5rem; }
table.months { width: auto; min-width: 14rem; }
)css";

}  // namespace report
