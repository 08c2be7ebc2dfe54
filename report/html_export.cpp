#include "report/html_export.h"

#include <algorithm>
#include <cstdio>

#include "core/version.h"
#include "report/export_text.h"
#include "report/html_history.h"
#include "report/html_style.h"

namespace report {
namespace {

std::string Html(std::string_view cp437) { return HtmlText(ExportText(cp437)); }

std::string Count(core::Number value) { return std::to_string(value); }

// A date in the page: a <time> element when it is a valid date, otherwise
// the stored text.
std::string DateElement(std::string_view date) {
  std::optional<std::string> iso = IsoDate(date);
  if (!iso) return Html(date);
  return "<time datetime=\"" + *iso + "\">" + *iso + "</time>";
}

constexpr double kSmallestBar = 2.0;  // per cent of the cell

// A bar as long as `value` is against `largest`, drawn across the whole
// cell: the SVG is stretched to the cell's width, so the bars scale with
// the screen and the page needs no script to lay them out. The number is
// in the row as text, so the drawing is hidden from screen readers.
std::string Bar(core::Number value, core::Number largest) {
  double share = largest > 0 && value > 0 ? 100.0 * static_cast<double>(value) / static_cast<double>(largest) : 0;
  // A count of one beside thousands stays visible: 2 % of the narrowest
  // bar cell (a phone's, about 100 pixels) is two pixels.
  if (value > 0) share = std::max(share, kSmallestBar);
  char width[32];
  std::snprintf(width, sizeof width, "%.1f", share);
  return "<svg viewBox=\"0 0 100 1\" preserveAspectRatio=\"none\" aria-hidden=\"true\" focusable=\"false\">"
         "<rect width=\"" +
         std::string(width) + "\" height=\"1\"/></svg>";
}

core::Number Largest(const std::vector<ConferenceMessages>& conferences) {
  core::Number largest = 0;
  for (const ConferenceMessages& conference : conferences) largest = std::max(largest, conference.messages);
  return largest;
}

// What this run added beside a count: "+3", or a quiet 0.
std::string AddedCell(core::Number added) {
  if (added <= 0) return "<td class=\"number added none\">0</td>";
  return "<td class=\"number added\">+" + Count(added) + "</td>";
}

std::string ChartRow(const std::string& headerCells, core::Number value, core::Number added, core::Number largest) {
  return "<tr>" + headerCells + "<td class=\"number\">" + Count(value) + "</td>" + AddedCell(added) +
         "<td class=\"bar\">" + Bar(value, largest) + "</td></tr>\n";
}

constexpr const char* kCountHeads =
    "<th scope=\"col\" class=\"number\">Messages</th><th scope=\"col\" class=\"number\">This run</th>"
    "<th scope=\"col\"><span class=\"hidden-label\">Bar</span></th></tr></thead>\n<tbody>\n";

// A conference chart: one row per conference with its count, what this run
// added to it (`added(k)` for the k-th) and its bar, the totals in the foot.
template <typename AddedOf>
std::string ConferenceChart(const std::vector<ConferenceMessages>& conferences, core::Number total,
                            core::Number totalAdded, AddedOf added, const std::string& caption,
                            const std::string& footLabel) {
  std::string out = "<table class=\"chart\">\n<caption>" + caption + "</caption>\n";
  out += std::string("<thead><tr><th scope=\"col\">Conference</th>") + kCountHeads;
  core::Number largest = Largest(conferences);
  for (std::size_t k = 0; k < conferences.size(); ++k)
    out += ChartRow("<th scope=\"row\">" + Html(conferences[k].label) + "</th>", conferences[k].messages, added(k),
                    largest);
  out += "</tbody>\n<tfoot><tr><th scope=\"row\">" + footLabel + "</th><td class=\"number\">" + Count(total) + "</td>" +
         AddedCell(totalAdded) + "<td></td></tr></tfoot>\n</table>\n";
  return out;
}

std::string Plural(core::Number count, const char* one, const char* many) {
  return Count(count) + " " + (count == 1 ? one : many);
}

// When the run wrote the report, as the reader reads it: 2026-12-22 03:14:15.
std::string RunTimeElement(const std::string& written) {
  std::string shown = written.substr(0, 19);
  if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
  return "<time datetime=\"" + HtmlText(written) + "\">" + HtmlText(shown) + "</time>";
}

std::string Header(const ReportNumbers& numbers, const ExportContext& context) {
  std::string out = "<header>\n<h1>" + HtmlText(context.title) + "</h1>\n";
  out += "<p class=\"period\">From " + DateElement(numbers.period.startDate) + " to " +
         DateElement(numbers.period.today) + ": statistics over <strong>" +
         Plural(numbers.period.elapsedDays, "day", "days") + "</strong>.</p>\n";
  out += "<p class=\"added-line\">This run added <strong>" + Plural(context.added.total, "message", "messages") +
         "</strong> (" + RunTimeElement(numbers.written) + ").</p>\n";
  out += "<p class=\"summary\"><strong>" + Plural(numbers.total, "message", "messages") + "</strong> by " +
         Plural(static_cast<core::Number>(numbers.users.size()), "monitored user", "monitored users") + " in " +
         Plural(static_cast<core::Number>(numbers.conferences.size()), "conference", "conferences") +
         ".</p>\n</header>\n";
  return out;
}

std::string ConferenceSection(const ReportNumbers& numbers, const RunAdditions& added) {
  std::string out = "<section aria-labelledby=\"conferences\">\n<h2 id=\"conferences\">Messages per conference</h2>\n";
  if (numbers.conferences.empty()) return out + "<p class=\"note\">No messages counted yet.</p>\n</section>\n";
  out += ConferenceChart(
      numbers.conferences, numbers.total, added.total, [&](std::size_t k) { return added.OfConference(k); },
      "All monitored users together, highest count first",
      "All " + Plural(static_cast<core::Number>(numbers.conferences.size()), "conference", "conferences"));
  return out + "</section>\n";
}

std::string UserChart(const ReportNumbers& numbers, const RunAdditions& added) {
  std::string out = "<section aria-labelledby=\"users\">\n<h2 id=\"users\">Messages per user</h2>\n";
  if (numbers.users.empty()) return out + "<p class=\"note\">No monitored users.</p>\n</section>\n";
  out +=
      "<table class=\"chart users\">\n<caption>Each monitored user's total, in list order</caption>\n"
      "<thead><tr><th scope=\"col\" class=\"number\">No.</th><th scope=\"col\">User</th>" +
      std::string(kCountHeads);
  core::Number largest = 0;
  for (const UserMessages& user : numbers.users) largest = std::max(largest, user.total);
  for (std::size_t u = 0; u < numbers.users.size(); ++u) {
    const UserMessages& user = numbers.users[u];
    out += ChartRow("<td class=\"number\">" + Count(user.position) + "</td><th scope=\"row\"><a href=\"#user-" +
                        UserNumber(user.position) + "\">" + Html(user.name) + "</a></th>",
                    user.total, added.OfUser(u), largest);
  }
  return out + "</tbody>\n</table>\n</section>\n";
}

std::string UserBlock(const UserMessages& user, std::size_t u, const RunAdditions& added) {
  std::string id = "user-" + UserNumber(user.position);
  std::string out = "<section class=\"user\" id=\"" + id + "\" aria-labelledby=\"" + id + "-name\">\n";
  out += "<h3 id=\"" + id + "-name\">" + Count(user.position) + ") " + Html(user.name) + "</h3>\n";
  out += "<p>Active in " + Plural(static_cast<core::Number>(user.conferences.size()), "conference", "conferences") +
         ", " + Plural(user.total, "message", "messages") + " in all.</p>\n";
  if (!user.conferences.empty())
    out += ConferenceChart(
        user.conferences, user.total, added.OfUser(u), [&](std::size_t k) { return added.OfUserConference(u, k); },
        "Messages per conference, highest count first", "Total");
  return out + "</section>\n";
}

void UserBlocks(const ReportNumbers& numbers, const RunAdditions& added, ExportSink& out) {
  if (numbers.users.empty()) return;
  out += "<section aria-labelledby=\"each-user\">\n<h2 id=\"each-user\">Each user</h2>\n";
  numbers.ForEachUser([&](const UserMessages& user, std::size_t u) { out += UserBlock(user, u, added); });
  out += "</section>\n";
}

}  // namespace

std::string HtmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlReport(const ReportNumbers& numbers, const ExportContext& context) {
  TextSink out;
  HtmlReport(numbers, context, out);
  return out.text;
}

void HtmlReport(const ReportNumbers& numbers, const ExportContext& context, ExportSink& out) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n"
      // Nothing may be fetched or run, wherever the page is put.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"generator\" content=\"peltrano " PELTRANO_VERSION "\">\n";
  out += "<title>" + HtmlText(context.title) + "</title>\n";
  out += std::string("<style>") + kHtmlStyle + kHtmlHistoryStyle + "</style>\n</head>\n<body>\n<main>\n";
  out += Header(numbers, context) + ConferenceSection(numbers, context.added) + UserChart(numbers, context.added);
  UserBlocks(numbers, context.added, out);
  HistorySection(numbers, out);
  out += "<footer><p>Written by peltrano " PELTRANO_VERSION " on " + DateElement(numbers.period.today) +
         ".</p></footer>\n</main>\n</body>\n</html>\n";
}

}  // namespace report
