#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/status.h"
#include "platform/file_system.h"
#include "store/journal.h"

namespace store {

// One change of the data folder: every file it writes anew or deletes,
// gathered in memory and put in place together by Commit, so that a change
// that is killed, fails or loses power on the way leaves the old set of
// files or the new one, never a mix (store/journal.h says how).
//
// Names are host names of the program's own files in the data folder (the
// current directory), as a file written anew replaces them: an existing
// file in any letter case keeps its name. A later Write or Delete of the
// same file takes the place of an earlier one.
class DataFolder;
struct UnheldChangeForTests;

// What a change is made with, and only a held data folder (DataFolder)
// makes one: a change of the folder can be had only while its lock is
// held. (The tests of the change itself, on folders of their own, are
// given one too.)
class ChangeKey {
  ChangeKey() = default;
  friend class DataFolder;
  friend struct UnheldChangeForTests;
};

class FolderChange {
 public:
  FolderChange(platform::FileSystem& files, ChangeKey /*held*/) : files_(files) {}
  FolderChange(const FolderChange&) = delete;
  FolderChange& operator=(const FolderChange&) = delete;
  // A change given up (a failure, a signal) leaves the folder as it was:
  // what it wrote early is thrown away.
  ~FolderChange();

  // `target` is to hold `content`, with the owner, group and permission
  // bits of `modeOf` (the target itself when empty: PELTRANO.BAK takes
  // those of the list it was). A failure to write it is logged with
  // `location`.
  void Write(const std::string& target, std::string content, int location, const std::string& modeOf = {});
  // The same, with the content written to "<target>.NEW" at once instead of
  // kept in memory (a large table), to be read back from EarlyName.
  core::Status WriteEarly(const std::string& target, const std::string& content, int location);
  // The same, the content written by `write` to the new file a piece at a
  // time (a table with lines beyond it is never held twice); the first
  // failure is returned, and what `write` writes after it is dropped.
  core::Status WriteEarly(const std::string& target, const std::function<void(platform::OutputStream&)>& write,
                          int location);
  // The same, piece by piece: the stream returned writes "<target>.NEW"
  // as the caller makes the content (a report larger than memory should
  // hold), which is then never held whole; the caller commits it. A
  // failure to open or write it is kept and returned by the commit in the
  // target's turn, as for a file kept in memory, so that the failure a
  // change ends with does not depend on how its files were written.
  std::unique_ptr<platform::OutputStream> StreamEarly(const std::string& target, int location);
  void Delete(const std::string& target, int location);

  enum class State { kUnchanged, kWritten, kWrittenEarly, kDeleted };
  State StateOf(const std::string& target) const;
  // The host name a file written early is read back from.
  static std::string EarlyName(const std::string& target) { return target + kNewFileSuffix; }

  bool empty() const { return order_.empty(); }
  // Whether Commit has put it in place (its commit record written).
  bool made() const { return phase_ == Phase::kMade; }
  platform::FileSystem& files() const { return files_; }

  // Asked before the change is begun and again just before its commit
  // record is written: false when the data folder's lock is no longer the
  // one this run took, and the change is then not made.
  using LockCheck = std::function<bool()>;

  // Puts the change in place: the new files beside the old ones, synced,
  // then the commit record, then the renames and deletions. Once it has
  // returned without a failure the change is on the disk. A failure before
  // the commit record is on the disk leaves the old set, the new files
  // removed, and is logged with the location of the file it failed on, or
  // with 360 (a link at one of the names is refused with its own message,
  // a lock found lost at 332). One after it (changeMade, at 365) leaves the
  // change made, for the next start's recovery to complete: the run says
  // so (exit status 4), never "Program Aborted". Committing twice, or an
  // empty change, does nothing.
  core::Status Commit(const LockCheck& lockHeld = {});

 private:
  struct Pending {
    State state = State::kUnchanged;
    std::string content;
    std::string modeOf;
    int location = 0;
    int streamFailure = platform::err::kNone;  // of a file streamed early
  };
  Pending& At(const std::string& target, State state, int location);
  core::Status WriteNewFiles();
  bool RecordInPlace() const;
  bool TakeBackRecord();
  void ThrowAwayNewFiles();

  platform::FileSystem& files_;
  std::vector<std::string> order_;  // targets in the order first named
  std::unordered_map<std::string, Pending> pending_;
  // Gathering until the commit record is written; from then on the change
  // counts, and its new files stay for the next start's recovery.
  enum class Phase { kGathering, kMade };
  Phase phase_ = Phase::kGathering;
};

// The host name of a file of the data folder, as a file written anew
// replaces it (an existing file in any letter case).
std::string HostNameOf(platform::FileSystem& files, const std::string& dosName);

}  // namespace store
