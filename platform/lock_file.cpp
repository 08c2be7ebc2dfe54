#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/path_folder.h"
#include "platform/signals.h"

namespace platform {

namespace {

// Whether a lock's failure says only that the file system cannot lock a
// folder, which then goes unlocked.
bool CannotLockHere(int error) { return error == ENOLCK || error == EINVAL || error == EBADF || error == EOPNOTSUPP; }

// The folder's share of the lock: kAcquired, kBusy, or kFailed with errno.
LockFile::Outcome LockFolder(int folderFd, LockFile::Kind kind) {
  using Outcome = LockFile::Outcome;
  if (kind == LockFile::Kind::kWriter) {
    for (;;) {
      if (flock(folderFd, LOCK_EX | LOCK_NB) == 0) return Outcome::kAcquired;
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return Outcome::kBusy;
      return CannotLockHere(errno) ? Outcome::kAcquired : Outcome::kFailed;
    }
  }
  struct flock mark {};
  mark.l_type = F_RDLCK;
  mark.l_whence = SEEK_SET;
  mark.l_start = 0;
  mark.l_len = 1;
  if (fcntl(folderFd, F_OFD_SETLK, &mark) != 0) return CannotLockHere(errno) ? Outcome::kAcquired : Outcome::kFailed;
  // Only another open file's lock is reported: one is another menu's.
  struct flock other = mark;
  other.l_type = F_WRLCK;
  if (fcntl(folderFd, F_OFD_GETLK, &other) != 0) return Outcome::kFailed;
  return other.l_type == F_UNLCK ? Outcome::kAcquired : Outcome::kBusy;
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

LockFile::Attempt LockFile::TryLock(const std::string& path, std::unique_ptr<LockFile>& lock, Kind kind,
                                    GivenAwayFiles* givenAway) {
  const std::string folder = FolderPrefixOf(path);
  int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    int error = ErrorNumberFromErrno(errno);
    return {Outcome::kFailed, error, HostErrorBehind(error)};
  }
  // A failure's errno is the one its number was just made from.
  auto ending = [&](Outcome outcome, int error) {
    int hostError = HostErrorBehind(error);
    close(folderFd);
    return Attempt{outcome, error, hostError};
  };
  switch (LockFolder(folderFd, kind)) {
    case Outcome::kAcquired: break;
    case Outcome::kBusy: return ending(Outcome::kBusy, err::kNone);
    default: return ending(Outcome::kFailed, ErrorNumberFromErrno(errno));
  }
  // A file replaced between its open and its lock is opened again: the
  // file locked is the one at the name.
  for (int opened = 0;; ++opened) {
    // Open for writing where allowed: over NFS, flock is carried out as a
    // POSIX lock, which needs it. A lock file of another user that this one
    // may only read is opened read-only, which is all a local flock needs.
    // Never through a link of either kind, nor of anything but a file: a run
    // never creates or locks the file a link at the name points at.
    bool created = false;
    int fd = OpenOrCreateOwnFileNoFollow(path, O_RDWR | O_CLOEXEC | O_NOCTTY, 0666, created);
    if (fd < 0 && errno == EACCES) fd = OpenOwnFileNoFollow(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ending(Outcome::kFailed, ErrorNumberFromErrno(errno));
    // Made by root in the board account's folder: the account's runs lock it too.
    if (created) GiveNewFileToFolderOwner(fd, path, givenAway);
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      int error = errno;
      close(fd);
      return ending(error == EWOULDBLOCK ? Outcome::kBusy : Outcome::kFailed,
                    error == EWOULDBLOCK ? err::kNone : ErrorNumberFromErrno(error));
    }
    std::unique_ptr<LockFile> held(new LockFile(fd, folderFd, path.substr(folder.size())));
    if (opened < 3 && !held->StillAtItsName()) {
      held->folderFd_ = -1;  // kept for the next try
      continue;
    }
    lock = std::move(held);
    return {Outcome::kAcquired, err::kNone};
  }
}

bool LockFile::StillAtItsName() const {
  struct stat held {
  }, named{};
  return fstat(fd_, &held) == 0 && fstatat(folderFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(held, named);
}

LockFile::~LockFile() {
  close(fd_);
  if (folderFd_ >= 0) close(folderFd_);
}

LockFile::Attempt WaitForLock(const LockWaitRequest& request, std::unique_ptr<LockFile>& lock) {
  constexpr int kRetryMilliseconds = 200;
  SystemClock system;
  Clock& clock = request.clock ? *request.clock : system;
  const std::int64_t start = clock.SteadyMicroseconds() / 1000;
  int secondsShown = -1;
  for (;;) {
    LockFile::Attempt attempt = LockFile::TryLock(request.path, lock, LockFile::Kind::kWriter, request.givenAway);
    if (attempt.outcome != LockFile::Outcome::kBusy) return attempt;
    // The program is to end, or the person waiting no longer wants to.
    if (PendingSignal()) return {LockFile::Outcome::kInterrupted, err::kNone};
    if (request.giveUp && request.giveUp()) return {LockFile::Outcome::kGivenUp, err::kNone};
    std::int64_t waited = clock.SteadyMicroseconds() / 1000 - start;
    if (waited >= std::int64_t{request.timeoutSeconds} * 1000) return attempt;
    int seconds = static_cast<int>(waited / 1000);
    if (seconds != secondsShown && request.onWaiting) request.onWaiting(seconds);
    secondsShown = seconds;
    clock.Sleep(kRetryMilliseconds);
  }
}

}  // namespace platform
