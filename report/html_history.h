#pragma once
#include <string>

#include "report/export_sink.h"
#include "report/report_numbers.h"

namespace report {

// The HTML report's section "Over time": the history's messages per month,
// from its first month to today's (marked partial, with its days so far):
// who was most active this month; all monitored users together; each user
// in list order (then deleted users, under their names); each conference
// in the order of the totals. Each is a column chart with its own scale,
// every column with its value (hidden from screen readers), followed by a
// table of the same numbers.
// It goes to `out` a block at a time.
void HistorySection(const ReportNumbers& numbers, ExportSink& out);

// The section's own style, added to the page's.
inline constexpr const char* kHtmlHistoryStyle = R"css(
.over-time.all { margin: .5rem 0 1rem; }
.scale, .partial-note { font-size: .8rem; color: var(--muted); margin: .25rem 0 0; }
.trend-frame { overflow-x: auto; margin: .1rem 0 .25rem; }
table.trend { table-layout: fixed; width: 100%; margin: 0; border-collapse: collapse; font-size: .75rem; }
table.trend td { padding: 0; border: none; vertical-align: bottom; }
table.trend .plot { position: relative; height: 8rem; padding-top: 1.2rem; display: flex; flex-direction: column;
  justify-content: flex-end; align-items: center; border-bottom: 1px solid var(--line);
  background: repeating-linear-gradient(to right, var(--line) 0 4px, transparent 4px 8px) 0 1.2rem / 100% 1px no-repeat; }
.user table.trend .plot { height: 5rem; }
table.trend .column { position: relative; display: block; width: 70%; min-height: 2px; flex: none; background: var(--bar); }
table.trend .column.empty { min-height: 0; height: 0; }
table.trend.per-user .column { background: var(--bar-user); }
table.trend .column.partial, .swatch { background: repeating-linear-gradient(135deg, var(--bar) 0 3px, transparent 3px 6px);
  outline: 1px solid var(--bar); outline-offset: -1px; }
table.trend.per-user .column.partial, .swatch.per-user { background: repeating-linear-gradient(135deg,
  var(--bar-user) 0 3px, transparent 3px 6px); outline-color: var(--bar-user); }
.swatch { display: inline-block; width: .8rem; height: .8rem; margin-right: .35rem; vertical-align: -.1rem; }
table.trend .value { position: absolute; bottom: 100%; left: 50%; transform: translateX(-50%);
  white-space: nowrap; line-height: 1.1rem; color: var(--text); font-variant-numeric: tabular-nums; }
table.trend .column.empty .value { color: var(--muted); }
table.trend .axis td { border-left: 1px solid var(--line); padding: .1rem 0 0 .15rem; color: var(--muted);
  white-space: nowrap; overflow: hidden; }
table.trend .label { display: inline-block; line-height: 1.15; }
table.trend .axis.each td { text-align: center; padding-left: 0; }
table.trend .label span { display: block; }
table.trend .axis.narrow { display: none; }
@media (max-width: 36rem) {
  table.trend .axis.wide { display: none; }
  table.trend .axis.narrow { display: table-row; }
}
table.months { width: auto; min-width: 14rem; }
)css";

}  // namespace report
