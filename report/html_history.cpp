#include "report/html_history.h"

#include <algorithm>
#include <cstdint>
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
  out +=
      "<thead><tr><th scope=\"col\">Month</th><th scope=\"col\" class=\"number\">Messages</th></tr></thead>\n<tbody>\n";
  core::Number total = 0;
  for (const auto& [month, messages] : counts) {
    std::string text = store::MonthText(month);
    std::string soFar =
        axis.partial == month ? " <small>(" + std::to_string(axis.daysSoFar) + " days so far)</small>" : "";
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

// The history's rows ordered by one of their names, then by month: only
// an index a row, so that a planted history of tens of thousands of names
// is never held again as a table per name.
using RowName = std::string_view store::HistoryRows::Row::*;

class RowsByName {
 public:
  RowsByName(const store::HistoryRows& rows, RowName name) : rows_(rows), name_(name), order_(rows.size()) {
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
      store::HistoryRows::Row first = rows_[a], second = rows_[b];
      int names = (first.*name_).compare(second.*name_);
      return names != 0 ? names < 0 : first.month < second.month;
    });
  }
  std::size_t size() const { return order_.size(); }
  std::string_view NameAt(std::size_t at) const { return rows_[order_[at]].*name_; }
  // The first place after `at` with another name.
  std::size_t NextName(std::size_t at) const {
    std::string_view name = NameAt(at);
    while (at < order_.size() && NameAt(at) == name) ++at;
    return at;
  }
  // The place of a name's first row, or size() when it has none.
  std::size_t Find(std::string_view name) const {
    auto found = std::lower_bound(order_.begin(), order_.end(), name, [&](std::uint32_t row, std::string_view wanted) {
      return rows_[row].*name_ < wanted;
    });
    if (found == order_.end() || rows_[*found].*name_ != name) return order_.size();
    return static_cast<std::size_t>(found - order_.begin());
  }
  // The messages per month of the name whose rows begin at `at`.
  PerMonth CountsAt(std::size_t at) const {
    PerMonth counts;
    for (std::size_t end = NextName(at); at < end; ++at) {
      store::HistoryRows::Row row = rows_[order_[at]];
      counts[row.month] = core::SaturatingAdd(counts[row.month], row.messages);
    }
    return counts;
  }

 private:
  const store::HistoryRows& rows_;
  RowName name_;
  std::vector<std::uint32_t> order_;
};

// Each name in the order given, then the names the history holds beyond
// them (by their bytes, as the history sorts them), the place of its first
// row given to `each`.
template <typename Each>
void EachName(const std::vector<std::string>& order, const RowsByName& rows, Each each) {
  std::set<std::string_view> shown;
  for (const std::string& name : order) {
    std::size_t at = rows.Find(name);
    if (at == rows.size() || !shown.insert(name).second) continue;
    each(at, true);
  }
  for (std::size_t at = 0; at < rows.size(); at = rows.NextName(at))
    if (!shown.count(rows.NameAt(at))) each(at, false);
}

// A block of each name, each going to `out` as it is made: a planted
// history of tens of thousands of names makes a section of a hundred MB
// and more.
template <typename Heading>
void Blocks(const std::vector<std::string>& order, const RowsByName& rows, const MonthAxis& axis,
            const std::string& kind, Heading heading, ExportSink& out) {
  EachName(order, rows, [&](std::size_t at, bool listed) {
    out += Block(heading(std::string(rows.NameAt(at)), listed), rows.CountsAt(at), axis, kind);
  });
}

// Who left the most messages in the month going on, most first (in list
// order where equal).
std::string ThisMonth(const RowsByName& perUser, const std::vector<std::string>& listOrder, const MonthAxis& axis) {
  if (!axis.partial) return "";
  std::vector<std::pair<std::string, core::Number>> active;
  EachName(listOrder, perUser, [&](std::size_t at, bool) {
    PerMonth counts = perUser.CountsAt(at);
    auto messages = counts.find(*axis.partial);
    if (messages != counts.end() && messages->second > 0)
      active.emplace_back(std::string(perUser.NameAt(at)), messages->second);
  });
  std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string out = "<section class=\"over-time this-month\">\n<h3>This month, most active first</h3>\n";
  std::string month = store::MonthText(*axis.partial) + ", " + std::to_string(axis.daysSoFar) + " days so far";
  if (active.empty()) return out + "<p class=\"note\">" + month + ": no messages yet.</p>\n</section>\n";
  out += "<table class=\"months\">\n<caption>" + month + "</caption>\n";
  out +=
      "<thead><tr><th scope=\"col\">User</th><th scope=\"col\" class=\"number\">Messages</th></tr></thead>\n<tbody>\n";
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
  out +=
      "<p class=\"note\">Messages per month since the history began; resetting the start date does not "
      "erase it.</p>\n";
  PerMonth total;
  for (store::HistoryRows::Row row : numbers.history)
    total[row.month] = core::SaturatingAdd(total[row.month], row.messages);
  MonthAxis axis = AxisOf(numbers.history, numbers.period);
  std::vector<std::string> listOrder, totalsOrder;
  for (const UserMessages& user : numbers.users) listOrder.push_back(user.name);
  for (const ConferenceMessages& conference : numbers.conferences) totalsOrder.push_back(conference.label);

  // One index at a time: the users', then the conferences'.
  {
    RowsByName perUser(numbers.history, &store::HistoryRows::Row::user);
    out += ThisMonth(perUser, listOrder, axis);
    out += "<section class=\"over-time all\">\n<h3>All monitored users together</h3>\n" +
           MonthColumnChart(axis, total, "all") +
           MonthTable(total, axis, "All monitored users together, messages per month") + "</section>\n";
    out += "<h3>Per user</h3>\n";
    Blocks(
        listOrder, perUser, axis, "per-user",
        [](const std::string& name, bool listed) {
          return Html(name) + (listed ? "" : " <small>(no longer monitored)</small>");
        },
        out);
  }
  out += "<h3>Per conference, all monitored users together</h3>\n";
  RowsByName perConference(numbers.history, &store::HistoryRows::Row::conference);
  Blocks(
      totalsOrder, perConference, axis, "per-conference", [](const std::string& label, bool) { return Html(label); },
      out);
  out += "</section>\n";
}

}  // namespace report
