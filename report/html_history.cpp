#include "report/html_history.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "report/export_text.h"
#include "report/html_export.h"

namespace report {
namespace {

using store::Month;

std::string Html(std::string_view cp437) { return HtmlText(ExportText(cp437)); }

std::string Count(core::Number value) { return std::to_string(value); }

Month NextMonth(Month month) { return month % 100 == 12 ? (month / 100 + 1) * 100 + 1 : month + 1; }

// Every month from the first to the last of the history, so that a month
// without messages shows as one; a history that spans more than 20 years
// (hand-edited) shows only the months it holds.
std::vector<Month> MonthsShown(const std::vector<store::HistoryRow>& history) {
  std::set<Month> held;
  for (const store::HistoryRow& row : history) held.insert(row.month);
  if (held.empty()) return {};
  std::vector<Month> months;
  for (Month month = *held.begin(); month <= *held.rbegin() && months.size() <= 240; month = NextMonth(month))
    months.push_back(month);
  if (months.size() > 240) return {held.begin(), held.end()};
  return months;
}

using PerMonth = std::map<Month, core::Number>;

// A column per month, as high as its count against `largest`; a count of
// one stays visible. The SVG is stretched to the page's width.
std::string Columns(const std::vector<Month>& months, const PerMonth& counts, core::Number largest) {
  std::string out = "<svg class=\"trend\" viewBox=\"0 0 " + std::to_string(months.size()) +
                    " 100\" preserveAspectRatio=\"none\" aria-hidden=\"true\" focusable=\"false\">";
  for (std::size_t i = 0; i < months.size(); ++i) {
    auto at = counts.find(months[i]);
    if (at == counts.end() || at->second <= 0 || largest <= 0) continue;
    double height = std::max(100.0 * static_cast<double>(at->second) / static_cast<double>(largest), 1.5);
    char rect[128];
    std::snprintf(rect, sizeof rect, "<rect x=\"%zu.15\" y=\"%.1f\" width=\"0.7\" height=\"%.1f\"/>", i,
                  100.0 - height, height);
    out += rect;
  }
  out += "</svg>\n";
  std::string first = store::MonthText(months.front()), last = store::MonthText(months.back());
  return out + "<p class=\"axis\" aria-hidden=\"true\"><span>" + first + "</span><span>" + last + "</span></p>\n";
}

std::string MonthTable(const PerMonth& counts, const std::string& caption) {
  std::string out = "<table class=\"months\">\n<caption>" + caption + "</caption>\n";
  out += "<thead><tr><th scope=\"col\">Month</th><th scope=\"col\" class=\"number\">Messages</th></tr></thead>\n<tbody>\n";
  core::Number total = 0;
  for (const auto& [month, messages] : counts) {
    std::string text = store::MonthText(month);
    out += "<tr><th scope=\"row\"><time datetime=\"" + text + "\">" + text + "</time></th><td class=\"number\">" +
           Count(messages) + "</td></tr>\n";
    total = core::SaturatingAdd(total, messages);
  }
  return out + "</tbody>\n<tfoot><tr><th scope=\"row\">Total</th><td class=\"number\">" + Count(total) +
         "</td></tr></tfoot>\n</table>\n";
}

core::Number Largest(const PerMonth& counts) {
  core::Number largest = 0;
  for (const auto& entry : counts) largest = std::max(largest, entry.second);
  return largest;
}

}  // namespace

std::string HistorySection(const ReportNumbers& numbers) {
  std::string out = "<section aria-labelledby=\"over-time\">\n<h2 id=\"over-time\">Over time</h2>\n";
  if (numbers.history.empty()) return out + "<p class=\"note\">No history yet.</p>\n</section>\n";
  out += "<p class=\"note\">Messages per month since the history began; resetting the start date does not "
         "erase it.</p>\n";
  PerMonth total;
  std::map<std::string, PerMonth> perUser;
  for (const store::HistoryRow& row : numbers.history) {
    total[row.month] = core::SaturatingAdd(total[row.month], row.messages);
    PerMonth& user = perUser[row.user];
    user[row.month] = core::SaturatingAdd(user[row.month], row.messages);
  }
  std::vector<Month> months = MonthsShown(numbers.history);
  out += Columns(months, total, Largest(total));
  out += MonthTable(total, "All monitored users together, messages per month");
  std::set<std::string> listed;
  for (const UserMessages& user : numbers.users) listed.insert(user.name);
  core::Number largest = 0;
  for (const auto& entry : perUser) largest = std::max(largest, Largest(entry.second));
  for (const auto& [name, counts] : perUser) {
    out += "<section class=\"user\" aria-label=\"" + Html(name) + ", over time\">\n<h3>" + Html(name) +
           (listed.count(name) ? "" : " <small>(no longer monitored)</small>") + "</h3>\n";
    out += Columns(months, counts, largest);
    out += MonthTable(counts, "Messages per month");
    out += "</section>\n";
  }
  return out + "</section>\n";
}

}  // namespace report
