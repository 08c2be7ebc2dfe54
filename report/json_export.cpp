#include "report/json_export.h"

#include <cstdio>

#include "core/version.h"
#include "report/export_text.h"

namespace report {
namespace {

std::string Field(std::string_view name, const std::string& value) { return JsonString(name) + ": " + value; }

std::string Count(core::Number value) { return std::to_string(value); }

std::string ConferenceObject(const ConferenceMessages& conference, core::Number added) {
  return "{" + Field("name", JsonString(ExportText(conference.label))) + ", " +
         Field("messages", Count(conference.messages)) + ", " + Field("added", Count(added)) + "}";
}

// `indent` before each conference, which ends the list's lines with
// commas as JSON needs them; `added` gives what this run added to the k-th.
template <typename AddedOf>
std::string ConferenceList(const std::vector<ConferenceMessages>& conferences, const std::string& indent,
                           AddedOf added) {
  if (conferences.empty()) return "[]";
  std::string out = "[\n";
  for (std::size_t k = 0; k < conferences.size(); ++k) {
    out += indent + ConferenceObject(conferences[k], added(k));
    out += k + 1 < conferences.size() ? ",\n" : "\n";
  }
  return out + indent.substr(2) + "]";
}

std::string UserObject(const UserMessages& user, std::size_t u, const RunAdditions& added) {
  return "{" + Field("number", JsonString(UserNumber(user.position))) + ", " +
         Field("name", JsonString(ExportText(user.name))) + ", " + Field("messages", Count(user.total)) + ", " +
         Field("added", Count(added.OfUser(u))) + ", " +
         Field("conferences", ConferenceList(user.conferences, "      ",
                                             [&](std::size_t k) { return added.OfUserConference(u, k); })) +
         "}";
}

void UserList(const ReportNumbers& numbers, const RunAdditions& added, ExportSink& out) {
  if (numbers.users.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  numbers.ForEachUser([&](const UserMessages& user, std::size_t u) {
    out += "    " + UserObject(user, u, added);
    out += u + 1 < numbers.users.size() ? ",\n" : "\n";
  });
  out += "  ]";
}

std::string HistoryObject(const store::HistoryRows::Row& row) {
  return "{" + Field("month", JsonString(store::MonthText(row.month))) + ", " +
         Field("user", JsonString(ExportText(row.user))) + ", " +
         Field("conference", JsonString(ExportText(row.conference))) + ", " + Field("messages", Count(row.messages)) +
         "}";
}

void HistoryList(const store::HistoryRows& history, ExportSink& out) {
  if (history.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (std::size_t k = 0; k < history.size(); ++k) {
    out += "    " + HistoryObject(history[k]);
    out += k + 1 < history.size() ? ",\n" : "\n";
  }
  out += "  ]";
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonReport(const ReportNumbers& numbers, const ExportContext& context) {
  TextSink out;
  JsonReport(numbers, context, out);
  return out.text;
}

void JsonReport(const ReportNumbers& numbers, const ExportContext& context, ExportSink& out) {
  const RunAdditions& added = context.added;
  out += "{\n";
  out += "  " + Field("program", JsonString("peltrano")) + ",\n";
  out += "  " + Field("version", JsonString(PELTRANO_VERSION)) + ",\n";
  // The form of this object, raised with the fields it brings.
  out += "  " + Field("format", Count(kJsonFormat)) + ",\n";
  out += "  " + Field("title", JsonString(context.title)) + ",\n";
  out += "  " + Field("written", JsonString(numbers.written)) + ",\n";
  out += "  " + Field("from", JsonString(ExportDate(numbers.period.startDate))) + ",\n";
  out += "  " + Field("to", JsonString(ExportDate(numbers.period.today))) + ",\n";
  out += "  " + Field("days", Count(numbers.period.elapsedDays)) + ",\n";
  out += "  " + JsonString("users") + ": ";
  UserList(numbers, added, out);
  out += ",\n";
  out += "  " +
         Field("conferences",
               ConferenceList(numbers.conferences, "    ", [&](std::size_t k) { return added.OfConference(k); })) +
         ",\n";
  out += "  " + Field("messages", Count(numbers.total)) + ",\n";
  out += "  " + Field("added", Count(added.total)) + ",\n";
  out += "  " + JsonString("history") + ": ";
  HistoryList(numbers.history, out);
  out += "\n}\n";
}

}  // namespace report
