#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/status.h"
#include "platform/file_system.h"

namespace store {

// How a change of several files of the data folder takes effect together
// or not at all, even when the process is killed or the power fails on the
// way (store/folder_change.h gathers the change):
//
// 1. Every new file is written beside the old one, as "<name>.NEW"; then
//    they are all synced to the disk together (FileSystem::SyncFiles), and
//    the folder after them.
// 2. The commit record PELTRANO.JNL, listing the files to replace and to
//    delete and closed by an END line with their number, is written to a
//    temporary file, synced, renamed into place and the folder synced.
//    That is the commit point: from here on the change counts. A failure
//    before it leaves the old set (a record renamed into place whose
//    folder sync failed is removed again); a failure after it leaves the
//    change for the next start to complete, and never undoes it.
// 3. Each .NEW file is renamed over its file, the deletions are done, the
//    folder is synced, PELTRANO.JNL is removed and the folder synced again.
//
// At start, RecoverJournal finishes step 3 for a complete commit record, or
// throws away the .NEW files that have none. It obeys only a record that
// this program could have written: a regular file (no link) of no more
// than MaxRecordBytes, its lines ended by CR LF, whose every entry is the
// upper-case plain name of one of the program's data files in the data
// folder. Anything else is refused and left as it is for the sysop.
struct CommitRecord {
  std::vector<std::string> replaced;
  std::vector<std::string> deleted;
};

//
// Each step fails with the platform's error number on the file it worked
// on (the failure's path), at 370, where the recovery at start logs it; a
// change that commits logs its own steps' failures at its own location.
// CarryOut's failure comes after the commit point: the change is made
// (changeMade), and its message says which step the next start completes.
// A record that is not this program's is refused (IsRefusedRecord), and
// its message says why.

// The reason of a refused record's failure.
constexpr const char* kNotACommitRecord = "not a commit record of this program";
inline bool IsRefusedRecord(const core::Status& status) {
  return status.failed() && status.failure().reason == kNotACommitRecord;
}

constexpr const char* kJournalFileName = "PELTRANO.JNL";
constexpr const char* kNewFileSuffix = ".NEW";

// Whether a commit record may name `name`: one of the program's data files
// (PELTRANO.DAT, .LST, .BAK, .CNF, .RPT, .POS, .HST, .nnn) as the program
// names it, in upper case, a plain name in the data folder. (The record of
// a file kept as peltrano.lst names PELTRANO.LST; carrying it out finds
// the file as every write does.)
bool IsJournalTarget(const std::string& name);

// The longest record there can be: every data file and every statistics
// file replaced at once. A PELTRANO.JNL longer than this is not read.
std::size_t MaxRecordBytes();

// Steps 2 and 3, once the .NEW files are on the disk. CarryOut stops at
// the first step that fails, which its failure's message names; what is
// left stays for the next start, which does the same again.
core::Status WriteCommitRecord(platform::FileSystem& files, const CommitRecord& record);
core::Status CarryOut(platform::FileSystem& files, const CommitRecord& record);

// A complete commit record that a change killed on the way left behind is
// carried out (a refused one is not, see above); the .NEW files without
// one stay. Every change does this before it writes a record of its own.
core::Status FinishEarlierCommit(platform::FileSystem& files, bool& finished);

enum class Recovery { kNothingToDo, kFinished, kDiscarded };
core::Status RecoverJournal(platform::FileSystem& files, Recovery& recovery);

// The text of a commit record, and its reading: for a text that is not a
// complete record of this program's, the failure (75 at 370) whose reason
// says why.
std::string FormatRecord(const CommitRecord& record);
core::Result<CommitRecord> ParseRecord(std::string_view text);

}  // namespace store
