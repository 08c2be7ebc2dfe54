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
         "<rect width=\"" + std::string(width) + "\" height=\"1\"/></svg>";
}

core::Number Largest(const std::vector<ConferenceMessages>& conferences) {
  core::Number largest = 0;
  for (const ConferenceMessages& conference : conferences) largest = std::max(largest, conference.messages);
  return largest;
}

std::string ChartRow(const std::string& headerCells, core::Number value, core::Number largest) {
  return "<tr>" + headerCells + "<td class=\"number\">" + Count(value) + "</td><td class=\"bar\">" +
         Bar(value, largest) + "</td></tr>\n";
}

// A conference chart: one row per conference with its count and bar, the
// total in the foot.
std::string ConferenceChart(const std::vector<ConferenceMessages>& conferences, core::Number total,
                            const std::string& caption, const std::string& footLabel) {
  std::string out = "<table class=\"chart\">\n<caption>" + caption + "</caption>\n";
  out += "<thead><tr><th scope=\"col\">Conference</th><th scope=\"col\" class=\"number\">Messages</th>"
         "<th scope=\"col\"><span class=\"hidden-label\">Bar</span></th></tr></thead>\n<tbody>\n";
  core::Number largest = Largest(conferences);
  for (const ConferenceMessages& conference : conferences)
    out += ChartRow("<th scope=\"row\">" + Html(conference.label) + "</th>", conference.messages, largest);
  out += "</tbody>\n<tfoot><tr><th scope=\"row\">" + footLabel + "</th><td class=\"number\">" + Count(total) +
         "</td><td></td></tr></tfoot>\n</table>\n";
  return out;
}

std::string Plural(core::Number count, const char* one, const char* many) {
  return Count(count) + " " + (count == 1 ? one : many);
}

std::string Header(const ReportNumbers& numbers) {
  std::string out = "<header>\n<h1>Message statistics</h1>\n";
  out += "<p class=\"period\">From " + DateElement(numbers.period.startDate) + " to " + DateElement(numbers.period.today) +
         ": statistics over <strong>" + Plural(numbers.period.elapsedDays, "day", "days") + "</strong>.</p>\n";
  out += "<p class=\"summary\"><strong>" + Plural(numbers.total, "message", "messages") + "</strong> by " +
         Plural(static_cast<core::Number>(numbers.users.size()), "monitored user", "monitored users") +
         " in " + Plural(static_cast<core::Number>(numbers.conferences.size()), "conference", "conferences") +
         ".</p>\n</header>\n";
  return out;
}

std::string ConferenceSection(const ReportNumbers& numbers) {
  std::string out = "<section aria-labelledby=\"conferences\">\n<h2 id=\"conferences\">Messages per conference</h2>\n";
  if (numbers.conferences.empty()) return out + "<p class=\"note\">No messages counted yet.</p>\n</section>\n";
  out += ConferenceChart(numbers.conferences, numbers.total,
                         "All monitored users together, highest count first",
                         "All " + Plural(static_cast<core::Number>(numbers.conferences.size()), "conference",
                                         "conferences"));
  return out + "</section>\n";
}

std::string UserChart(const ReportNumbers& numbers) {
  std::string out = "<section aria-labelledby=\"users\">\n<h2 id=\"users\">Messages per user</h2>\n";
  if (numbers.users.empty()) return out + "<p class=\"note\">No monitored users.</p>\n</section>\n";
  out += "<table class=\"chart users\">\n<caption>Each monitored user's total, in list order</caption>\n"
         "<thead><tr><th scope=\"col\" class=\"number\">No.</th><th scope=\"col\">User</th>"
         "<th scope=\"col\" class=\"number\">Messages</th>"
         "<th scope=\"col\"><span class=\"hidden-label\">Bar</span></th></tr></thead>\n<tbody>\n";
  core::Number largest = 0;
  for (const UserMessages& user : numbers.users) largest = std::max(largest, user.total);
  for (const UserMessages& user : numbers.users)
    out += ChartRow("<td class=\"number\">" + Count(user.position) + "</td><th scope=\"row\"><a href=\"#user-" +
                        UserNumber(user.position) + "\">" + Html(user.name) + "</a></th>",
                    user.total, largest);
  return out + "</tbody>\n</table>\n</section>\n";
}

std::string UserBlock(const UserMessages& user) {
  std::string id = "user-" + UserNumber(user.position);
  std::string out = "<section class=\"user\" id=\"" + id + "\" aria-labelledby=\"" + id + "-name\">\n";
  out += "<h3 id=\"" + id + "-name\">" + Count(user.position) + ") " + Html(user.name) + "</h3>\n";
  out += "<p>Active in " +
         Plural(static_cast<core::Number>(user.conferences.size()), "conference", "conferences") + ", " +
         Plural(user.total, "message", "messages") + " in all.</p>\n";
  if (!user.conferences.empty())
    out += ConferenceChart(user.conferences, user.total, "Messages per conference, highest count first",
                           "Total");
  return out + "</section>\n";
}

std::string UserBlocks(const ReportNumbers& numbers) {
  if (numbers.users.empty()) return "";
  std::string out = "<section aria-labelledby=\"each-user\">\n<h2 id=\"each-user\">Each user</h2>\n";
  for (const UserMessages& user : numbers.users) out += UserBlock(user);
  return out + "</section>\n";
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

std::string HtmlReport(const ReportNumbers& numbers) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n"
      // Nothing may be fetched or run, wherever the page is put.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"generator\" content=\"peltrano " PELTRANO_VERSION "\">\n";
  out += "<title>Message statistics from " + HtmlText(ExportDate(numbers.period.startDate)) + " to " +
         HtmlText(ExportDate(numbers.period.today)) + "</title>\n";
  out += std::string("<style>") + kHtmlStyle + kHtmlHistoryStyle + "</style>\n</head>\n<body>\n<main>\n";
  out += Header(numbers) + ConferenceSection(numbers) + UserChart(numbers) + UserBlocks(numbers) +
         HistorySection(numbers);
  out += "<footer><p>Written by peltrano " PELTRANO_VERSION " on " + DateElement(numbers.period.today) +
         ".</p></footer>\n</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace report
