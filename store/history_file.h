#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "core/text.h"
#include "platform/file_system.h"
#include "store/history_names.h"
#include "store/key_table.h"

namespace store {

// PELTRANO.HST: messages per month, per monitored user and per conference,
// kept beside the counts. The start-date reset (/S, the menu's) leaves it
// alone; only /E erases it. Keyed by the user's name, so a user deleted
// from the list keeps the history and a name added again continues it.
//
// Text in the style of PELTRANO.POS: CR LF line ends, every field quoted,
// the double quote, the percent sign and the control characters written as
// "%" and two hexadecimal digits. The lines:
//
//   "PELTRANO.HST","2"                                         first line, format 2
//   "LOG","<path>","<added>","<check>","<call month>","<whole>","<device>","<inode>","<checkpoints>","<gone>"
//   "MONTH","<YYYY-MM>","<user>","<conference>","<messages>"
//
// LOG, one per caller log: its full path; the bytes of it whose messages
// the history holds, always up to a line end; the fingerprint of that part
// as in PELTRANO.POS; the month of the monitored call going on at that
// point, or empty; then, as in PELTRANO.POS, the CRC-32 of the whole part,
// the file's device and inode and the checkpoints, by which the log is
// known under another path; when the run that wrote the file found the
// log's path gone and no log to take the note on, the path of the log that
// run read (a run of that log drops the note if it is still gone), else
// empty. It is the
// history's own note of how far each log was added, which /S leaves alone,
// so a log counted again after a reset adds nothing. Format 1 is read too:
// its LOG lines end after the call's month.
//
// MONTH, one per month, user and conference with messages, sorted by month,
// user and conference (bytes compared). A line that is not of this form, a
// second line of the same month, user and conference and the lines beyond
// the limits are kept as they are, after the others, and not used.

// A month as year * 100 + month: 202612 is December 2026.
using Month = int;
std::string MonthText(Month month);  // "2026-12"
// "YYYY-MM" with a month 01 to 12.
std::optional<Month> ParseMonthText(std::string_view text);

struct HistoryLog {
  std::string path;
  std::uint64_t added = 0;
  std::uint32_t headCheck = 0;
  std::uint32_t tailCheck = 0;
  Month callMonth = 0;                      // 0: no monitored call going on at `added`, or its month unknown
  std::optional<std::uint32_t> wholeCheck;  // none from format 1
  platform::FileIdentity file;
  std::vector<std::uint32_t> checkpoints;
  // The log whose run found this one's path gone, when one did.
  std::string goneSince;

  bool operator==(const HistoryLog&) const = default;
};

struct HistoryRow {
  Month month = 0;
  std::string user;
  std::string conference;
  core::Number messages = 0;

  bool operator==(const HistoryRow&) const = default;
};

// A month, a user's id and a conference's id in one number, as the
// history counts them: the month (at most 999912) in 20 bits, each name's
// id in 22 (the history holds at most kMaxRows rows, so at most twice as
// many names).
struct HistoryKey {
  static std::uint64_t Of(Month month, std::uint32_t user, std::uint32_t conference) {
    return (static_cast<std::uint64_t>(month) << 44) | (static_cast<std::uint64_t>(user) << 22) | conference;
  }
  static Month MonthOf(std::uint64_t key) { return static_cast<Month>(key >> 44); }
  static std::uint32_t UserOf(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 22) & kIdMask; }
  static std::uint32_t ConferenceOf(std::uint64_t key) { return static_cast<std::uint32_t>(key) & kIdMask; }
  static constexpr std::uint32_t kIdMask = (1u << 22) - 1;
};

// The rows of a history, sorted by month, user and conference, as the
// exports read them: 16 bytes a row and each name once (a history of
// 250,000 rows takes 4 MB, not 60 MB of texts).
class HistoryRows {
 public:
  struct Entry {
    std::uint64_t key;  // HistoryKey
    core::Number messages;
  };
  // One row, its names those the rows hold.
  struct Row {
    Month month;
    std::string_view user;
    std::string_view conference;
    core::Number messages;
  };

  HistoryRows() = default;
  // `entries` keyed by the ranks of their names in the order of the names'
  // bytes: `byRank` holds the id in `names` of each rank.
  HistoryRows(HistoryNames names, std::vector<std::uint32_t> byRank, std::vector<Entry> entries)
      : names_(std::move(names)), byRank_(std::move(byRank)), entries_(std::move(entries)) {}
  // The rows as they are given (tests, small histories).
  HistoryRows(std::initializer_list<HistoryRow> rows);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  Row operator[](std::size_t index) const {
    const Entry& entry = entries_[index];
    return {HistoryKey::MonthOf(entry.key), Name(HistoryKey::UserOf(entry.key)),
            Name(HistoryKey::ConferenceOf(entry.key)), entry.messages};
  }
  // The rows as numbers, for a writer that makes each name's text once:
  // a key's names are Name(HistoryKey::UserOf(key)) and the like, and
  // nameCount() bounds those numbers.
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t nameCount() const { return names_.size(); }
  std::string_view Name(std::uint32_t number) const { return names_[byRank_.empty() ? number : byRank_[number]]; }
  class Iterator {
   public:
    Iterator(const HistoryRows& rows, std::size_t index) : rows_(&rows), index_(index) {}
    Row operator*() const { return (*rows_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const HistoryRows* rows_;
    std::size_t index_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, entries_.size()}; }
  std::vector<HistoryRow> ToVector() const;

 private:
  HistoryNames names_;
  std::vector<std::uint32_t> byRank_;  // empty: the keys hold the names' own ids
  std::vector<Entry> entries_;
};

class History {
 public:
  static constexpr std::size_t kMaxRows = 250000;
  static constexpr std::size_t kMaxLogs = 100;
  // The lines that cannot be used, all together: a file with more of them
  // is not used at all (it is left as it is).
  static constexpr std::size_t kMaxKeptBytes = 4 * 1024 * 1024;
  // The names a file may bring, in number and bytes (a board's users and
  // conferences of many years fit many times over): a file with more is
  // not used at all.
  static constexpr std::size_t kMaxNames = 65536;
  static constexpr std::size_t kMaxNameBytes = 4 * 1024 * 1024;

  // One more message; false when the month, user and conference are new
  // and the history holds kMaxRows already (the message is not added).
  bool Count(Month month, std::string_view user, std::string_view conference, core::Number messages = 1);

  bool Holds(Month month, std::string_view user, std::string_view conference) const;

  // The same by the ids of the names (NameId), for a scan that counts many
  // messages under few names: an id is made once, a message counted by
  // numbers alone. IdOf is -1 for a name the history does not hold.
  int NameId(std::string_view name);
  int IdOf(std::string_view name) const;
  std::size_t nameCount() const { return names_.size(); }
  std::size_t nameBytes() const { return names_.bytes(); }
  bool CountIds(Month month, int user, int conference);
  bool full() const { return rowCount() >= kMaxRows; }

  const HistoryLog* FindLog(const std::string& path) const;
  // Replaces the entry of the same path, or adds one (false beyond kMaxLogs).
  bool PutLog(const HistoryLog& log);
  const std::vector<HistoryLog>& logs() const { return logs_; }
  std::vector<HistoryLog>& logs() { return logs_; }

  // Sorted by month, user and conference.
  std::vector<HistoryRow> Rows() const { return SortedRows().ToVector(); }
  HistoryRows SortedRows() const;
  // The same, taken out of the history, which keeps its logs and the
  // lines it cannot use but no longer its rows: for the last use of a
  // large history, which is then never held twice.
  HistoryRows TakeRows();
  std::size_t rowCount() const { return sorted_.size() + recent_.size(); }

  // Lines of the file that cannot be used, kept as they were (without their
  // line ends), and the first of their line numbers.
  const std::vector<std::string>& keptLines() const { return kept_; }
  int firstKeptLine() const { return firstKeptLine_; }
  std::size_t keptBytes() const { return keptBytes_; }
  void Keep(std::string_view line, int lineNumber);

  bool operator==(const History& other) const {
    return logs_ == other.logs_ && Rows() == other.Rows() && kept_ == other.kept_;
  }

 private:
  static std::uint64_t Key(Month month, int user, int conference) {
    return HistoryKey::Of(month, static_cast<std::uint32_t>(user), static_cast<std::uint32_t>(conference));
  }
  // The count of a row held, or none.
  core::Number* Find(std::uint64_t key);
  const core::Number* Lookup(std::uint64_t key) const;
  // The count of a new row (0).
  core::Number& Insert(std::uint64_t key);
  // The rows taken lately into the sorted ones.
  void Merge();
  // The rows in the order of the file, keyed by the ranks of their names
  // (HistoryRows), and the id of each rank.
  std::vector<std::uint32_t> SortByNames(std::vector<HistoryRows::Entry>& entries) const;

  std::vector<HistoryLog> logs_;
  HistoryNames names_;  // users and conferences, by id
  // The rows, 16 bytes each, sorted by key, and those taken since they
  // were last merged in (at most kRecent, in a flat table by key), so that
  // a history of kMaxRows takes 4 MB and not a hash table's node and
  // bucket a row; the rows of `sorted_` counted lately are found by
  // `found_` (their index) without a search.
  static constexpr std::size_t kRecent = 4096;
  std::vector<HistoryRows::Entry> sorted_;
  KeyTable<core::Number, kRecent> recent_;
  KeyTable<std::size_t, kRecent> found_;
  std::vector<std::string> kept_;
  std::size_t keptBytes_ = 0;
  int firstKeptLine_ = 0;
};

constexpr const char* kHistoryFileName = "PELTRANO.HST";

// The history's text, its rows those of SortedRows().
std::string FormatHistory(const History& history);
// The text of the history's logs and kept lines with `rows` (its rows,
// taken out of it), written to `out` a piece at a time as it is made (a
// full history runs to 40 MB and more), never held whole.
void WriteHistory(const History& history, const HistoryRows& rows, platform::OutputStream& out);

// Reads PELTRANO.HST a line at a time (each without its line end), so that
// the file is never held whole: every line is read, and those that cannot
// be used are kept (keptLines).
class HistoryReader {
 public:
  // False once the file cannot be used at all; nothing more should be given.
  bool Line(std::string_view line);
  // A line longer than kMaxOwnLineBytes (store/position_file.h), which the
  // caller does not hand on: the file cannot be used.
  void LineTooLong();
  // What was read; for a file that is not a history file at all (its
  // first line is not that of one) or cannot be used within the limits,
  // the failure (75 at 380) whose reason says why.
  core::Result<History> Finish();

 private:
  History read_;
  int lineNumber_ = 0;
  std::string problem_;
};

// The same for a whole text.
core::Result<History> ParseHistory(std::string_view text);

}  // namespace store
