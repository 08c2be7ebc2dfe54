#include "store/journal.h"

#include <memory>

#include "store/escaped_fields.h"

namespace store {
namespace {

using platform::err::kFileNotFound;
using platform::err::kNone;

struct CommitRecord {
  std::vector<std::string> replaced;
  std::vector<std::string> deleted;
};

std::string FormatRecord(const CommitRecord& record) {
  std::string text = EscapedField(kJournalFileName) + "," + EscapedField("1") + "\r\n";
  for (const auto& name : record.replaced) text += EscapedField("REPLACE") + "," + EscapedField(name) + "\r\n";
  for (const auto& name : record.deleted) text += EscapedField("DELETE") + "," + EscapedField(name) + "\r\n";
  std::size_t count = record.replaced.size() + record.deleted.size();
  return text + EscapedField("END") + "," + EscapedField(std::to_string(count)) + "\r\n";
}

// A record cut short or damaged was never committed: false.
bool ParseRecord(std::string_view text, CommitRecord& record) {
  auto lines = TextLines(text);
  if (lines.size() < 2) return false;
  auto first = EscapedFields(lines.front());
  if (!first || *first != std::vector<std::string>{kJournalFileName, "1"}) return false;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    auto fields = EscapedFields(lines[i]);
    if (!fields || fields->size() != 2 || (*fields)[1].empty()) return false;
    if ((*fields)[0] == "REPLACE") {
      record.replaced.push_back((*fields)[1]);
    } else if ((*fields)[0] == "DELETE") {
      record.deleted.push_back((*fields)[1]);
    } else {
      return false;
    }
  }
  auto end = EscapedFields(lines.back());
  std::size_t count = record.replaced.size() + record.deleted.size();
  return end && *end == std::vector<std::string>{"END", std::to_string(count)};
}

JournalFailure WriteDurably(platform::FileSystem& files, const std::string& name, const std::string& modeOf,
                            const std::string& content) {
  std::unique_ptr<platform::OutputStream> stream;
  int error = files.WriteNewDurable(name, modeOf, stream);
  if (error == kNone) error = stream->Write(content.data(), content.size());
  if (error == kNone) error = stream->Commit();
  return {error, name};
}

// Step 3; repeating it after it was cut short anywhere does the same.
JournalFailure CarryOut(platform::FileSystem& files, const CommitRecord& record) {
  for (const auto& name : record.replaced) {
    std::string newName = name + kNewFileSuffix;
    if (!files.Exists(newName)) continue;  // renamed before the run was cut short
    if (int error = files.Rename(newName, name)) return {error, name};
  }
  for (const auto& name : record.deleted) {
    int error = files.Remove(name);
    if (error != kNone && error != kFileNotFound) return {error, name};
  }
  if (int error = files.SyncFolder("")) return {error, "."};
  if (int error = files.Remove(kJournalFileName)) return {error, kJournalFileName};
  if (int error = files.SyncFolder("")) return {error, "."};
  return {};
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The journal's own leftovers: PELTRANO.*.NEW, and the temporary files that
// writing them or the record leaves when the run is killed part way.
bool IsJournalLeftover(const std::string& name) {
  std::string upper = Upper(name);
  if (upper.starts_with("PELTRANO.") && upper.ends_with(kNewFileSuffix)) return true;
  if (!upper.starts_with(".PELTRANO.") || !upper.ends_with(".TMP")) return false;
  return upper.find(std::string(kNewFileSuffix) + ".") != std::string::npos ||
         upper.starts_with(std::string(".") + kJournalFileName + ".");
}

JournalFailure Discard(platform::FileSystem& files, bool& discarded) {
  for (const auto& name : files.ListNames("")) {
    if (!IsJournalLeftover(name)) continue;
    int error = files.Remove(name);
    if (error != kNone && error != kFileNotFound) return {error, name};
    discarded = true;
  }
  return {};
}

}  // namespace

JournalFailure CommitChanges(platform::FileSystem& files, const std::vector<JournalChange>& changes) {
  CommitRecord record;
  for (const auto& change : changes) {
    if (!change.content) {
      record.deleted.push_back(change.target);
      continue;
    }
    if (auto failure = WriteDurably(files, change.target + kNewFileSuffix, change.target, *change.content))
      return failure;
    record.replaced.push_back(change.target);
  }
  if (auto failure = WriteDurably(files, kJournalFileName, "", FormatRecord(record))) return failure;
  return CarryOut(files, record);
}

JournalFailure CommitNewFiles(platform::FileSystem& files, const std::vector<std::string>& targets) {
  CommitRecord record;
  for (const auto& target : targets) {
    if (int error = files.SyncFile(target + kNewFileSuffix, target)) return {error, target + kNewFileSuffix};
    record.replaced.push_back(target);
  }
  if (int error = files.SyncFolder("")) return {error, "."};
  if (auto failure = WriteDurably(files, kJournalFileName, "", FormatRecord(record))) return failure;
  return CarryOut(files, record);
}

JournalFailure RecoverJournal(platform::FileSystem& files, Recovery& recovery) {
  recovery = Recovery::kNothingToDo;
  if (files.Exists(kJournalFileName)) {
    std::string text;
    std::uint64_t size = 0;
    int error = files.SizeOf(kJournalFileName, size);
    if (error == kNone) error = files.ReadAt(kJournalFileName, 0, static_cast<std::size_t>(size), text);
    if (error != kNone) return {error, kJournalFileName};
    CommitRecord record;
    if (ParseRecord(text, record)) {
      recovery = Recovery::kFinished;
      if (auto failure = CarryOut(files, record)) return failure;
    } else {
      recovery = Recovery::kDiscarded;
      if (int removed = files.Remove(kJournalFileName)) return {removed, kJournalFileName};
    }
  }
  bool discarded = false;
  if (auto failure = Discard(files, discarded)) return failure;
  if (discarded && recovery == Recovery::kNothingToDo) recovery = Recovery::kDiscarded;
  return {};
}

}  // namespace store
