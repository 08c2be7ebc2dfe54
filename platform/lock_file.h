#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/new_file_owner.h"

namespace platform {

// An exclusive advisory lock on a file, held while the object lives and
// released when it is destroyed or the process ends in any way (even
// SIGKILL), so a dead run never leaves the folder locked.
//
// flock(2), not fcntl: it locks a file opened read-only, so a sysop and a
// cron job of another user, who can both write the data folder, share one
// lock file whoever created it and whatever the umask made of its mode
// (fcntl's write lock needs the file open for writing); and it belongs to
// the open file, not the process, so closing another descriptor of the file
// cannot drop it, and the descriptor is close-on-exec, so a child started
// while it is held (the DOS shell, the print spooler) cannot keep it.
// A lock file is never deleted: a deleted and recreated one would let two
// processes each hold a lock on a different file.
//
// Whoever may write the folder can still remove or replace a lock file, so
// the lock is also held on the folder's own descriptor (the folder the lock
// file is in), which a folder writer can neither remove nor replace: a
// second holder is kept out by that lock even then. The lock file stays
// locked as before, for the programs that look only at it. A file system
// that cannot lock a folder (NFS) leaves the lock file alone to do it.
class LockFile {
 public:
  // kInterrupted: a signal came while WaitForLock waited; kGivenUp: its
  // `giveUp` said so.
  enum class Outcome { kAcquired, kBusy, kFailed, kInterrupted, kGivenUp };

  struct Attempt {
    Outcome outcome = Outcome::kFailed;
    int errorNumber = 0;  // with kFailed: why the file could not be opened or locked
    int hostError = 0;    // and the errno behind it, for the system's own reason
  };

  // What the lock keeps out, and how it is held on the folder. A writer
  // keeps out every other writer: an exclusive flock of the folder. A menu
  // keeps out every other menu but no writer: a lock of the folder's first
  // byte (an open-file-description lock, which a folder takes only for
  // reading) that no other menu holds; it is set first and then looked
  // for, so that of two menus that start together neither comes in alone.
  enum class Kind { kWriter, kMenu };

  // Creates the file when it is missing (mode 0666 less the umask, and the
  // folder's owner where OwnerOfNewFile says so, recorded in `givenAway`)
  // and tries once, without waiting.
  static Attempt TryLock(const std::string& path, std::unique_ptr<LockFile>& lock, Kind kind = Kind::kWriter,
                         GivenAwayFiles* givenAway = nullptr);

  // Whether the lock file is still the file at its name in its folder:
  // false once it was removed or replaced, when a program that looks only
  // at the lock file may have locked another one.
  bool StillAtItsName() const;

  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

 private:
  LockFile(int fd, int folderFd, std::string name) : fd_(fd), folderFd_(folderFd), name_(std::move(name)) {}
  int fd_;
  int folderFd_;      // the folder's descriptor, holding its lock
  std::string name_;  // the lock file's name in the folder
};

struct LockWaitRequest {
  std::string path;  // a writer's lock file
  int timeoutSeconds = 60;
  Clock* clock = nullptr;  // the system clock when none is given
  // Called once a second while the lock is busy, with the whole seconds
  // waited so far (0 at the first refusal), so the caller can show it.
  std::function<void(int secondsWaited)> onWaiting;
  // Asked at every try while the lock is busy (a few times a second): true
  // ends the wait (a key that says so).
  std::function<bool()> giveUp;
  // Where a lock file made here and given away is recorded.
  GivenAwayFiles* givenAway = nullptr;
};

// Tries until the lock is had or `timeoutSeconds` have passed (kBusy), or
// until SIGINT, SIGTERM or SIGHUP arrives (kInterrupted), at once.
LockFile::Attempt WaitForLock(const LockWaitRequest& request, std::unique_ptr<LockFile>& lock);

}  // namespace platform
