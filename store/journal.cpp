#include "store/journal.h"

#include <memory>
#include <optional>
#include <string_view>

#include "core/data_folder_lock.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/text.h"
#include "store/data_folder_names.h"
#include "store/escaped_fields.h"
#include "store/user_list.h"

namespace store {
namespace {

using platform::err::kFileNotFound;
using platform::err::kNone;
using platform::err::kPathFileAccess;

constexpr const char* kFormat = "1";

// A step's failure on `file`, as the recovery logs it.
core::Failure StepFailed(int error, const std::string& file) {
  return {.errorNumber = error, .location = core::loc::kJournalRecovery, .path = file};
}

core::Failure Refused(platform::FileSystem& files, const std::string& why) {
  return {.errorNumber = kPathFileAccess,
          .location = core::loc::kJournalRecovery,
          .message = std::string(kJournalFileName) + " in " + core::DataFolderName(files) +
                     " is not a commit record of this program (" + why +
                     "), so nothing of it was done and nothing was changed. Look at it and at the "
                     "PELTRANO.*.NEW files beside it; remove it to go on.",
          .path = kJournalFileName,
          .reason = kNotACommitRecord};
}

}  // namespace

// Step 3; repeating it after it was cut short anywhere does the same.
// The record names each file as the program names it (PELTRANO.LST); the
// file itself is the one a file written anew replaces, an existing
// peltrano.lst too, and its new file was written beside it.
core::Status CarryOut(platform::FileSystem& files, const CommitRecord& record) {
  auto failed = [&](int error, const std::string& file, const std::string& step) {
    return core::Failure{.errorNumber = error,
                         .location = core::loc::kCommitFinish,
                         .message = "The change of the data folder is made, but " + step +
                                    " failed: the next start of Peltrano in " + core::DataFolderName(files) +
                                    " completes it. Do not run again to make up for this run.",
                         .path = file,
                         .changeMade = true};
  };
  DataFolderNames names(files);
  for (const auto& dosName : record.replaced) {
    std::string name = names.Find(dosName);
    std::string newName = name + kNewFileSuffix;
    // A new file that is gone was renamed before the run was cut short
    // (not looked up first: a busy run renames 150 of them).
    if (int error = files.Rename(newName, name)) {
      if (error == kFileNotFound) continue;
      return failed(error, name, "renaming " + newName + " to " + name);
    }
    names.Removed(newName);
    names.Made(name);
  }
  for (const auto& dosName : record.deleted) {
    std::string name = names.Find(dosName);
    int error = files.Remove(name);
    if (error != kNone && error != kFileNotFound) return failed(error, name, "deleting " + name);
    names.Removed(name);
  }
  if (int error = files.SyncFolder("")) return failed(error, ".", "syncing the data folder after the renames");
  if (int error = files.Remove(kJournalFileName))
    return failed(error, kJournalFileName, std::string("removing ") + kJournalFileName);
  if (int error = files.SyncFolder("")) return failed(error, ".", "syncing the data folder after its last step");
  return {};
}

namespace {

// A change's own leftovers without a commit record: PELTRANO.*.NEW. (The
// temporary files of writes cut short are the file system's to remove.)
bool IsNewFileLeftover(const std::string& name) {
  std::string upper = core::UpperCase(name);
  return upper.ends_with(kNewFileSuffix) && IsJournalTarget(upper.substr(0, upper.size() - 4));
}

core::Status Discard(platform::FileSystem& files, bool& discarded) {
  std::vector<std::string> names;
  if (int error = files.ReadFolder("", names)) return StepFailed(error, ".");
  for (const auto& name : names) {
    if (!IsNewFileLeftover(name)) continue;
    int error = files.Remove(name);
    if (error != kNone && error != kFileNotFound) return StepFailed(error, name);
    discarded = true;
  }
  return {};
}

// The record's text, read without following a link and only from a
// regular file: a link in a folder others may write must not make the
// program obey a file elsewhere.
core::Status ReadRecord(platform::FileSystem& files, std::string& text) {
  platform::FileKind kind;
  if (int error = files.Inspect(kJournalFileName, kind)) return StepFailed(error, kJournalFileName);
  if (kind == platform::FileKind::kSymbolicLink) return Refused(files, "it is a symbolic link");
  if (kind != platform::FileKind::kRegular) return Refused(files, "it is not a regular file");
  if (platform::OwnFileFault fault = files.OwnFileFaultAt(kJournalFileName); fault != platform::OwnFileFault::kNone)
    return Refused(files, "it " + core::OwnFileFaultReason(fault));
  std::unique_ptr<platform::InputStream> stream;
  if (int error = files.OpenRegularInput(kJournalFileName, stream)) return StepFailed(error, kJournalFileName);
  // No more than a record can hold is ever read: a planted file of any
  // size costs a few KiB and is refused.
  const std::size_t limit = MaxRecordBytes();
  char buffer[4096];
  for (;;) {
    std::size_t got = 0;
    if (int error = stream->Read(buffer, sizeof buffer, got)) return StepFailed(error, kJournalFileName);
    if (got == 0) return {};
    if (text.size() + got > limit)
      return Refused(files, "it is longer than the " + std::to_string(limit) + " bytes that a commit record can hold");
    text.append(buffer, got);
  }
}

// The record's lines, each ended by CR LF as the program writes them; a
// lone CR or LF anywhere, or a last line without its end, is not of a
// record of this program's.
std::optional<std::vector<std::string_view>> RecordLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || text.substr(end, 2) != "\r\n") return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace

namespace {
constexpr const char* kDataFileNames[] = {"PELTRANO.DAT", "PELTRANO.LST", "PELTRANO.BAK", "PELTRANO.CNF",
                                          "PELTRANO.RPT", "PELTRANO.POS", "PELTRANO.HST"};
}  // namespace

bool IsJournalTarget(const std::string& name) {
  for (const char* own : kDataFileNames)
    if (name == own) return true;
  return IsStatsFileName(name);
}

std::size_t MaxRecordBytes() {
  // Every data file once, each replaced (REPLACE is the longer entry), and
  // every statistics file PELTRANO.000 to PELTRANO.999.
  static const std::size_t bytes = [] {
    CommitRecord all;
    for (const char* own : kDataFileNames) all.replaced.emplace_back(own);
    for (int number = 0; number < 1000; ++number) {
      std::string digits = std::to_string(1000 + number).substr(1);
      all.replaced.push_back("PELTRANO." + digits);
    }
    return FormatRecord(all).size();
  }();
  return bytes;
}

std::string FormatRecord(const CommitRecord& record) {
  std::string text = EscapedField(kJournalFileName) + "," + EscapedField(kFormat) + "\r\n";
  for (const auto& name : record.replaced) text += EscapedField("REPLACE") + "," + EscapedField(name) + "\r\n";
  for (const auto& name : record.deleted) text += EscapedField("DELETE") + "," + EscapedField(name) + "\r\n";
  std::size_t count = record.replaced.size() + record.deleted.size();
  return text + EscapedField("END") + "," + EscapedField(std::to_string(count)) + "\r\n";
}

core::Result<CommitRecord> ParseRecord(std::string_view text) {
  auto notARecord = [](std::string why) {
    return core::Failure{.errorNumber = kPathFileAccess,
                         .location = core::loc::kJournalRecovery,
                         .path = kJournalFileName,
                         .reason = std::move(why)};
  };
  CommitRecord read;
  auto ended = RecordLines(text);
  if (!ended) return notARecord("its lines do not end with CR LF as the program writes them");
  const std::vector<std::string_view>& lines = *ended;
  auto first = lines.empty() ? std::nullopt : EscapedFields(lines.front());
  if (!first || *first != std::vector<std::string>{kJournalFileName, kFormat})
    return notARecord("its first line is not that of a commit record");
  if (lines.size() < 2) return notARecord("it has no END line");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    auto fields = EscapedFields(lines[i]);
    std::string line = "line " + std::to_string(i + 1);
    if (!fields || fields->size() != 2) return notARecord(line + " is not an entry");
    const std::string& name = (*fields)[1];
    if (!IsJournalTarget(name))
      return notARecord(line + " names " + name + ", which is not one of the program's files in the data folder");
    if ((*fields)[0] == "REPLACE") {
      read.replaced.push_back(name);
    } else if ((*fields)[0] == "DELETE") {
      read.deleted.push_back(name);
    } else {
      return notARecord(line + " is neither REPLACE nor DELETE");
    }
  }
  auto end = EscapedFields(lines.back());
  std::size_t count = read.replaced.size() + read.deleted.size();
  if (!end || *end != std::vector<std::string>{"END", std::to_string(count)})
    return notARecord("its END line does not close the " + std::to_string(count) + " entries before it");
  return read;
}

core::Status WriteCommitRecord(platform::FileSystem& files, const CommitRecord& record) {
  std::string content = FormatRecord(record);
  std::unique_ptr<platform::OutputStream> stream;
  int error = files.WriteNew(kJournalFileName, platform::Durability::kOnDisk, stream);
  if (error == kNone) error = stream->Write(content.data(), content.size());
  // The record on the disk, then its name in place and the folder synced.
  if (error == kNone) error = stream->Commit();
  if (error != kNone) return StepFailed(error, kJournalFileName);
  return {};
}

core::Status FinishEarlierCommit(platform::FileSystem& files, bool& finished) {
  finished = false;
  platform::FileKind kind;
  if (int error = files.Inspect(kJournalFileName, kind)) return StepFailed(error, kJournalFileName);
  if (kind == platform::FileKind::kMissing) return {};
  std::string text;
  if (core::Status read = ReadRecord(files, text); !read.ok()) return read;
  core::Result<CommitRecord> record = ParseRecord(text);
  if (!record.ok()) return Refused(files, record.status().failure().reason);
  finished = true;
  return CarryOut(files, *record);
}

core::Status RecoverJournal(platform::FileSystem& files, Recovery& recovery) {
  recovery = Recovery::kNothingToDo;
  bool finished = false;
  if (core::Status finishing = FinishEarlierCommit(files, finished); !finishing.ok()) return finishing;
  if (finished) recovery = Recovery::kFinished;
  bool discarded = false;
  if (core::Status discarding = Discard(files, discarded); !discarding.ok()) return discarding;
  if (discarded && recovery == Recovery::kNothingToDo) recovery = Recovery::kDiscarded;
  return {};
}

}  // namespace store
