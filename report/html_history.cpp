#include "report/html_history.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "report/export_text.h"
#include "report/html_export.h"
#include "report/html_month_chart.h"

namespace report {
namespace {

using store::Month;

std::string Html(std::string_view cp437) { return HtmlText(ExportText(cp437)); }

std::string Count(core::Number value) { return std::to_string(value); }

Month NextMonth(Month month) { return month % 100 == 12 ? (month / 100 + 1) * 100 + 1 : month + 1; }

constexpr std::size_t kMostMonths = 240;

int DaysInMonth(Month month) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = month / 100, number = month % 100;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return number == 2 && leap ? 29 : kDays[number];
}

// Every month from the first of the history to today's, so that a month
// without messages shows as one and the chart ends with the month going
// on, marked partial; a history that spans more than 20 years
// (hand-edited) shows only the months it holds.
MonthAxis AxisOf(const store::HistoryRows& history, const ReportPeriod& period) {
  MonthAxis axis;
  std::set<Month> held;
  for (store::HistoryRows::Row row : history) held.insert(row.month);
  std::optional<std::string> today = IsoDate(period.today);
  if (today) {
    Month current = std::stoi(today->substr(0, 4)) * 100 + std::stoi(today->substr(5, 2));
    axis.partial = current;
    axis.daysSoFar = std::stoi(today->substr(8, 2));
    axis.daysInMonth = DaysInMonth(current);
    if (!held.empty() && current > *held.rbegin()) held.insert(current);
  }
  if (held.empty()) return axis;
  for (Month month = *held.begin(); month <= *held.rbegin() && axis.months.size() <= kMostMonths;
       month = NextMonth(month))
    axis.months.push_back(month);
  if (axis.months.size() > kMostMonths) axis.months.assign(held.begin(), held.end());
  return axis;
}

std::string MonthTable(const PerMonth& counts, const MonthAxis& axis, const std::string& caption) {
  std::string out = "<table class=\"months\">\n<caption>" + caption + "</caption>\n";
  out += "<thead><tr><th scope=\"col\">Month</th><th scope=\"col\" class=\"number\">Messages</th></tr></thead>\n<tbody>\n";
  core::Number total = 0;
  for (const auto& [month, messages] : counts) {
    std::string text = store::MonthText(month);
    std::string soFar = axis.partial == month ? " <small>(" + std::to_string(axis.daysSoFar) + " days so far)</small>" : "";
    out += "<tr><th scope=\"row\"><time datetime=\"" + text + "\">" + text + "</time>" + soFar +
           "</th><td class=\"number\">" + Count(messages) + "</td></tr>\n";
    total = core::SaturatingAdd(total, messages);
  }
  return out + "</tbody>\n<tfoot><tr><th scope=\"row\">Total</th><td class=\"number\">" + Count(total) +
         "</td></tr></tfoot>\n</table>\n";
}

// One chart with its table, in a block of its own.
std::string Block(const std::string& heading, const PerMonth& counts, const MonthAxis& axis, const std::string& kind) {
  return "<section class=\"user over-time\">\n<h4>" + heading + "</h4>\n" + MonthColumnChart(axis, counts, kind) +
         MonthTable(counts, axis, "Messages per month") + "</section>\n";
}

// The messages of each name in the order given, then of the names the
// history holds beyond them (by their bytes, as the history sorts them).
// Each block goes to `out` as it is made: a planted history of tens of
// thousands of names makes a section of a hundred MB and more.
template <typename Heading>
void Blocks(const std::vector<std::string>& order, const std::map<std::string, PerMonth>& perName,
            const MonthAxis& axis, const std::string& kind, Heading heading, ExportSink& out) {
  std::set<std::string> shown;
  for (const std::string& name : order) {
    auto found = perName.find(name);
    if (found == perName.end() || !shown.insert(name).second) continue;
    out += Block(heading(name, true), found->second, axis, kind);
  }
  for (const auto& [name, counts] : perName)
    if (!shown.count(name)) out += Block(heading(name, false), counts, axis, kind);
}

// Who left the most messages in the month going on, most first (in list
// order where equal).
std::string ThisMonth(const std::map<std::string, PerMonth>& perUser, const std::vector<std::string>& listOrder,
                      const MonthAxis& axis) {
  if (!axis.partial) return "";
  std::vector<std::pair<std::string, core::Number>> active;
  std::vector<std::string> order = listOrder;
  for (const auto& entry : perUser) order.push_back(entry.first);
  std::set<std::string> seen;
  for (const std::string& name : order) {
    auto found = perUser.find(name);
    if (found == perUser.end() || !seen.insert(name).second) continue;
    auto messages = found->second.find(*axis.partial);
    if (messages != found->second.end() && messages->second > 0) active.emplace_back(name, messages->second);
  }
  std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string out = "<section class=\"over-time this-month\">\n<h3>This month, most active first</h3>\n";
  std::string month = store::MonthText(*axis.partial) + ", " + std::to_string(axis.daysSoFar) + " days so far";
  if (active.empty()) return out + "<p class=\"note\">" + month + ": no messages yet.</p>\n</section>\n";
  out += "<table class=\"months\">\n<caption>" + month + "</caption>\n";
  out += "<thead><tr><th scope=\"col\">User</th><th scope=\"col\" class=\"number\">Messages</th></tr></thead>\n<tbody>\n";
  for (const auto& [name, messages] : active)
    out += "<tr><th scope=\"row\">" + Html(name) + "</th><td class=\"number\">" + Count(messages) + "</td></tr>\n";
  return out + "</tbody>\n</table>\n</section>\n";
}

}  // namespace

void HistorySection(const ReportNumbers& numbers, ExportSink& out) {
  out += "<section aria-labelledby=\"over-time\">\n<h2 id=\"over-time\">Over time</h2>\n";
  if (numbers.history.empty()) {
    out += "<p class=\"note\">No history yet.</p>\n</section>\n";
    return;
  }
  out += "<p class=\"note\">Messages per month since the history began; resetting the start date does not "
         "erase it.</p>\n";
  PerMonth total;
  std::map<std::string, PerMonth> perUser, perConference;
  for (store::HistoryRows::Row row : numbers.history) {
    total[row.month] = core::SaturatingAdd(total[row.month], row.messages);
    PerMonth& user = perUser[std::string(row.user)];
    user[row.month] = core::SaturatingAdd(user[row.month], row.messages);
    PerMonth& conference = perConference[std::string(row.conference)];
    conference[row.month] = core::SaturatingAdd(conference[row.month], row.messages);
  }
  MonthAxis axis = AxisOf(numbers.history, numbers.period);
  std::vector<std::string> listOrder, totalsOrder;
  for (const UserMessages& user : numbers.users) listOrder.push_back(user.name);
  for (const ConferenceMessages& conference : numbers.conferences) totalsOrder.push_back(conference.label);

  out += ThisMonth(perUser, listOrder, axis);
  out += "<section class=\"over-time all\">\n<h3>All monitored users together</h3>\n" +
         MonthColumnChart(axis, total, "all") +
         MonthTable(total, axis, "All monitored users together, messages per month") + "</section>\n";
  out += "<h3>Per user</h3>\n";
  Blocks(listOrder, perUser, axis, "per-user", [](const std::string& name, bool listed) {
    return Html(name) + (listed ? "" : " <small>(no longer monitored)</small>");
  }, out);
  out += "<h3>Per conference, all monitored users together</h3>\n";
  Blocks(totalsOrder, perConference, axis, "per-conference", [](const std::string& label, bool) { return Html(label); },
         out);
  out += "</section>\n";
}

}  // namespace report
