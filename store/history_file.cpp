#include "store/history_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "store/counted_part.h"
#include "store/escaped_fields.h"
#include "store/position_file.h"

namespace store {
namespace {

constexpr const char* kFormat = "2";

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base = 10) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return failure == std::errc() && end == text.data() + text.size();
}

// Format 1 ends after the call's month.
bool ParseLog(const std::vector<std::string>& f, HistoryLog& log) {
  if ((f.size() != 5 && f.size() != 10) || f[1].empty()) return false;
  log.path = f[1];
  if (!ParseNumber(f[2], log.added)) return false;
  if (f[3].size() != 17 || f[3][8] != '-') return false;
  if (!ParseHex8(std::string_view(f[3]).substr(0, 8), log.headCheck) ||
      !ParseHex8(std::string_view(f[3]).substr(9), log.tailCheck))
    return false;
  log.callMonth = 0;
  if (!f[4].empty()) {
    auto month = ParseMonthText(f[4]);
    if (!month) return false;
    log.callMonth = *month;
  }
  if (f.size() == 5) return true;
  std::uint32_t whole = 0;
  if (!f[5].empty()) {
    if (!ParseHex8(f[5], whole)) return false;
    log.wholeCheck = whole;
  }
  log.goneSince = f[9];
  return ParseFileIdentity(f[6], f[7], log.file) && ParseCheckpoints(f[8], log.checkpoints) &&
         (log.checkpoints.empty() || log.checkpoints.size() == CheckpointsFor(log.added));
}

}  // namespace

std::string MonthText(Month month) {
  std::string text = "0000-00";
  int year = month / 100, number = month % 100;
  for (int i = 3; i >= 0; --i, year /= 10) text[static_cast<std::size_t>(i)] = static_cast<char>('0' + year % 10);
  text[5] = static_cast<char>('0' + number / 10);
  text[6] = static_cast<char>('0' + number % 10);
  return text;
}

std::optional<Month> ParseMonthText(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  int year = 0;
  int month = 0;
  for (std::size_t i : {0, 1, 2, 3})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  if (text[5] < '0' || text[5] > '9' || text[6] < '0' || text[6] > '9') return std::nullopt;
  std::from_chars(text.data(), text.data() + 4, year);
  month = (text[5] - '0') * 10 + (text[6] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  return year * 100 + month;
}

int History::NameId(std::string_view name) { return names_.Add(name); }

core::Number* History::Find(std::uint64_t key) {
  if (const std::size_t* found = found_.Find(key)) return &sorted_[*found].messages;
  if (core::Number* found = recent_.Find(key)) return found;
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                             [](const HistoryRows::Entry& entry, std::uint64_t wanted) { return entry.key < wanted; });
  if (at == sorted_.end() || at->key != key) return nullptr;
  if (found_.full()) found_.Clear();
  found_.Insert(key) = static_cast<std::size_t>(at - sorted_.begin());
  return &at->messages;
}

const core::Number* History::Lookup(std::uint64_t key) const {
  if (const core::Number* found = recent_.Find(key)) return found;
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                             [](const HistoryRows::Entry& entry, std::uint64_t wanted) { return entry.key < wanted; });
  return at != sorted_.end() && at->key == key ? &at->messages : nullptr;
}

core::Number& History::Insert(std::uint64_t key) {
  // A file's rows come in the order of their keys: each goes straight to
  // the end of the sorted ones. The room for them all is only reserved,
  // so it takes memory only as it is used, and is never copied.
  if (recent_.empty() && (sorted_.empty() || sorted_.back().key < key)) {
    if (sorted_.capacity() == 0) sorted_.reserve(kMaxRows);
    sorted_.push_back({key, 0});
    return sorted_.back().messages;
  }
  if (recent_.full()) Merge();
  return recent_.Insert(key);
}

void History::Merge() {
  std::vector<HistoryRows::Entry> taken;
  taken.reserve(recent_.size());
  recent_.ForEach([&](std::uint64_t key, core::Number messages) { taken.push_back({key, messages}); });
  std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  recent_.Clear();
  found_.Clear();
  if (sorted_.capacity() < kMaxRows) sorted_.reserve(kMaxRows);
  // Merged from the end, in place.
  std::size_t from = sorted_.size(), next = taken.size();
  sorted_.resize(from + next);
  for (std::size_t to = sorted_.size(); next > 0;) {
    if (from > 0 && sorted_[from - 1].key > taken[next - 1].key)
      sorted_[--to] = sorted_[--from];
    else
      sorted_[--to] = taken[--next];
  }
}

bool History::Count(Month month, std::string_view user, std::string_view conference, core::Number messages) {
  if (full()) {
    // Full: only a row it holds already takes the message, and no name is
    // remembered for one it cannot hold.
    if (!Holds(month, user, conference)) return false;
    core::Number* count = Find(Key(month, names_.Find(user), names_.Find(conference)));
    *count = core::SaturatingAdd(*count, messages);
    return true;
  }
  const std::uint64_t key = Key(month, NameId(user), NameId(conference));
  core::Number* count = Find(key);
  if (!count) count = &Insert(key);
  *count = core::SaturatingAdd(*count, messages);
  return true;
}

int History::IdOf(std::string_view name) const { return names_.Find(name); }

bool History::CountIds(Month month, int user, int conference) {
  const std::uint64_t key = Key(month, user, conference);
  core::Number* count = Find(key);
  if (!count) {
    if (full()) return false;
    count = &Insert(key);
  }
  *count = core::SaturatingAdd(*count, 1);
  return true;
}

bool History::Holds(Month month, std::string_view user, std::string_view conference) const {
  const int userId = names_.Find(user);
  const int conferenceId = names_.Find(conference);
  return userId >= 0 && conferenceId >= 0 && Lookup(Key(month, userId, conferenceId)) != nullptr;
}

const HistoryLog* History::FindLog(const std::string& path) const {
  for (const auto& log : logs_)
    if (log.path == path) return &log;
  return nullptr;
}

bool History::PutLog(const HistoryLog& log) {
  for (auto& kept : logs_) {
    if (kept.path == log.path) {
      kept = log;
      return true;
    }
  }
  if (logs_.size() >= kMaxLogs) return false;
  logs_.push_back(log);
  return true;
}

// The names are put in order once; each row's key then takes the ranks of
// its names in place of their ids, and the rows are sorted by those keys
// alone, as numbers: a comparison is one of two numbers, not of four
// looked up.
std::vector<std::uint32_t> History::SortByNames(std::vector<HistoryRows::Entry>& entries) const {
  std::vector<std::uint32_t> byRank(names_.size());
  for (std::uint32_t id = 0; id < byRank.size(); ++id) byRank[id] = id;
  std::sort(byRank.begin(), byRank.end(), [&](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
  std::vector<std::uint32_t> rank(names_.size());
  for (std::uint32_t place = 0; place < byRank.size(); ++place) rank[byRank[place]] = place;
  for (HistoryRows::Entry& entry : entries)
    entry.key = HistoryKey::Of(HistoryKey::MonthOf(entry.key), rank[HistoryKey::UserOf(entry.key)],
                               rank[HistoryKey::ConferenceOf(entry.key)]);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return byRank;
}

HistoryRows History::SortedRows() const {
  std::vector<HistoryRows::Entry> entries;
  entries.reserve(rowCount());
  entries.insert(entries.end(), sorted_.begin(), sorted_.end());
  recent_.ForEach([&](std::uint64_t key, core::Number messages) { entries.push_back({key, messages}); });
  std::vector<std::uint32_t> byRank = SortByNames(entries);
  return HistoryRows(names_, std::move(byRank), std::move(entries));
}

HistoryRows History::TakeRows() {
  // The rows taken lately join the others unsorted: all are sorted anew.
  if (sorted_.capacity() < rowCount()) sorted_.reserve(kMaxRows);
  recent_.ForEach([&](std::uint64_t key, core::Number messages) { sorted_.push_back({key, messages}); });
  recent_.Clear();
  std::vector<std::uint32_t> byRank = SortByNames(sorted_);
  HistoryRows rows(std::move(names_), std::move(byRank), std::move(sorted_));
  names_ = HistoryNames();
  sorted_.clear();
  found_.Clear();
  return rows;
}

HistoryRows::HistoryRows(std::initializer_list<HistoryRow> rows) {
  auto id = [&](const std::string& name) { return static_cast<std::uint32_t>(names_.Add(name)); };
  for (const HistoryRow& row : rows)
    entries_.push_back({HistoryKey::Of(row.month, id(row.user), id(row.conference)), row.messages});
}

std::vector<HistoryRow> HistoryRows::ToVector() const {
  std::vector<HistoryRow> rows;
  rows.reserve(size());
  for (Row row : *this) rows.push_back({row.month, std::string(row.user), std::string(row.conference), row.messages});
  return rows;
}

void History::Keep(std::string_view line, int lineNumber) {
  if (kept_.empty()) firstKeptLine_ = lineNumber;
  kept_.emplace_back(line);
  keptBytes_ += line.size() + 2;
}

namespace {

// The escaped fields of the first names by number, each made once: a
// history's rows name a few conferences many times over. Bounded, so that
// a history of many long names takes no more memory for them: a name
// beyond the bounds is escaped for each row.
class FieldCache {
 public:
  explicit FieldCache(std::size_t names) : places_(std::min(names, kMaxNumbers)) {}
  // The field of name `number`, or empty when it is not made yet.
  std::string_view Find(std::uint32_t number) const {
    if (number >= places_.size() || places_[number].length == 0) return {};
    return std::string_view(made_).substr(places_[number].begin, places_[number].length);
  }
  // Appends the field of `name` to `out`, and keeps it when it fits.
  void Add(std::uint32_t number, std::string_view name, std::string& out) {
    const std::size_t begin = out.size();
    AppendEscapedField(out, name);
    const std::size_t length = out.size() - begin;
    if (number >= places_.size() || made_.size() + length > kMaxBytes) return;
    places_[number] = {static_cast<std::uint32_t>(made_.size()), static_cast<std::uint32_t>(length)};
    made_.append(out, begin, length);
  }

 private:
  static constexpr std::size_t kMaxNumbers = 4096;
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  struct Place {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;  // 0: not made (a field has its quotes)
  };
  std::vector<Place> places_;
  std::string made_;
};

// `pieceDone(text)` is told after each line, to take what is made so far.
template <typename PieceDone>
void Format(const History& history, const HistoryRows& rows, std::string& text, PieceDone pieceDone) {
  text += EscapedField(kHistoryFileName) + "," + EscapedField(kFormat) + "\r\n";
  for (const HistoryLog& log : history.logs()) {
    text += EscapedField("LOG") + "," + EscapedField(log.path) + "," + EscapedField(std::to_string(log.added)) + "," +
            EscapedField(Hex8(log.headCheck) + "-" + Hex8(log.tailCheck)) + "," +
            EscapedField(log.callMonth ? MonthText(log.callMonth) : "") + "," +
            EscapedField(log.wholeCheck ? Hex8(*log.wholeCheck) : "") + ",";
    text += log.file.known()
                ? EscapedField(std::to_string(log.file.device)) + "," + EscapedField(std::to_string(log.file.inode))
                : std::string("\"\",\"\"");
    text += "," + EscapedField(FormatCheckpoints(log.checkpoints)) + "," + EscapedField(log.goneSince) + "\r\n";
    pieceDone(text);
  }
  // A row a message's month, user and conference. The rows come by month
  // and user, so a line's beginning up to the conference is made once for
  // each month and user, and a conference's field once for all its rows
  // (FieldCache).
  using namespace std::string_view_literals;
  std::string start;  // "MONTH","2026-12","JOHN DOE",
  std::uint64_t startKey = ~std::uint64_t{0};
  FieldCache conferences(rows.nameCount());
  for (const HistoryRows::Entry& entry : rows.entries()) {
    if (entry.key >> 22 != startKey >> 22) {
      startKey = entry.key;
      start.assign("\"MONTH\",\""sv);
      start += MonthText(HistoryKey::MonthOf(entry.key));
      start += "\","sv;
      AppendEscapedField(start, rows.Name(HistoryKey::UserOf(entry.key)));
      start += ',';
    }
    text += start;
    const std::uint32_t conference = HistoryKey::ConferenceOf(entry.key);
    if (std::string_view field = conferences.Find(conference); !field.empty())
      text += field;
    else
      conferences.Add(conference, rows.Name(conference), text);
    text += ",\""sv;
    char digits[24];
    text.append(digits,
                static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, entry.messages).ptr - digits));
    text += "\"\r\n"sv;
    pieceDone(text);
  }
  for (const std::string& line : history.keptLines()) {
    text += line + "\r\n";
    pieceDone(text);
  }
}

}  // namespace

std::string FormatHistory(const History& history) {
  std::string text;
  Format(history, history.SortedRows(), text, [](std::string&) {});
  return text;
}

void WriteHistory(const History& history, const HistoryRows& rows, platform::OutputStream& out) {
  constexpr std::size_t kPiece = 1 << 16;
  std::string text;
  Format(history, rows, text, [&](std::string& made) {
    if (made.size() < kPiece) return;
    (void)out.Write(made.data(), made.size());  // the stream keeps a failure for the commit
    made.clear();
  });
  (void)out.Write(text.data(), text.size());
}

bool HistoryReader::Line(std::string_view line) {
  if (!problem_.empty()) return false;
  ++lineNumber_;
  if (lineNumber_ == 1) {
    auto first = EscapedFields(line);
    if (!first || first->size() != 2 || (*first)[0] != kHistoryFileName ||
        ((*first)[1] != "1" && (*first)[1] != kFormat))
      problem_ = "its first line is not that of a history file of format 1 or 2";
    return problem_.empty();
  }
  auto fields = EscapedFields(line);
  bool used = false;
  if (fields && !fields->empty() && (*fields)[0] == "LOG") {
    HistoryLog log;
    used = ParseLog(*fields, log) && !read_.FindLog(log.path) && read_.PutLog(log);
  } else if (fields && fields->size() == 5 && (*fields)[0] == "MONTH") {
    const auto& f = *fields;
    auto month = ParseMonthText(f[1]);
    core::Number messages = 0;
    // A second line of the same month, user and conference is kept, not
    // added to the first.
    used = month && ParseNumber(f[4], messages) && read_.rowCount() < History::kMaxRows &&
           !read_.Holds(*month, f[2], f[3]);
    if (used) {
      std::size_t names = read_.nameCount(), bytes = read_.nameBytes();
      for (const std::string* name : {&f[2], &f[3]})
        if (read_.IdOf(*name) < 0 && !(name == &f[3] && f[3] == f[2])) {
          ++names;
          bytes += name->size();
        }
      if (names > History::kMaxNames || bytes > History::kMaxNameBytes) {
        problem_ = "its names are more than " + std::to_string(History::kMaxNames) + " or " +
                   std::to_string(History::kMaxNameBytes / (1024 * 1024)) + " MiB, from line " +
                   std::to_string(lineNumber_);
        return false;
      }
      read_.Count(*month, f[2], f[3], messages);
    }
  }
  if (!used) {
    if (read_.keptBytes() + line.size() + 2 > History::kMaxKeptBytes) {
      problem_ = "more than " + std::to_string(History::kMaxKeptBytes / (1024 * 1024)) +
                 " MiB of its lines cannot be used, from line " + std::to_string(read_.firstKeptLine());
      return false;
    }
    read_.Keep(line, lineNumber_);
  }
  return true;
}

void HistoryReader::LineTooLong() {
  if (problem_.empty())
    problem_ =
        "line " + std::to_string(lineNumber_ + 1) + " is longer than " + std::to_string(kMaxOwnLineBytes) + " bytes";
}

core::Result<History> HistoryReader::Finish() {
  if (problem_.empty() && lineNumber_ == 0) problem_ = "the file is empty";
  if (!problem_.empty())
    return core::Failure{.errorNumber = platform::err::kPathFileAccess,
                         .location = core::loc::kHistoryRead,
                         .path = kHistoryFileName,
                         .reason = problem_};
  return std::move(read_);
}

core::Result<History> ParseHistory(std::string_view text) {
  HistoryReader reader;
  for (std::string_view line : TextLines(text)) {
    if (line.size() > kMaxOwnLineBytes) {
      reader.LineTooLong();
      break;
    }
    if (!reader.Line(line)) break;
  }
  return reader.Finish();
}

}  // namespace store
