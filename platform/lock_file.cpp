#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/signals.h"

namespace platform {

LockFile::Attempt LockFile::TryLock(const std::string& path, std::unique_ptr<LockFile>& lock,
                                    GivenAwayFiles* givenAway) {
  // Open for writing where allowed: over NFS, flock is carried out as a
  // POSIX lock, which needs it. A lock file of another user that this one
  // may only read is opened read-only, which is all a local flock needs.
  // Never through a link of either kind, nor of anything but a file: a run
  // never creates or locks the file a link at the name points at.
  bool created = false;
  int fd = OpenOrCreateOwnFileNoFollow(path, O_RDWR | O_CLOEXEC | O_NOCTTY, 0666, created);
  if (fd < 0 && errno == EACCES) fd = OpenOwnFileNoFollow(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {Outcome::kFailed, ErrorNumberFromErrno(errno)};
  // Made by root in the board account's folder: the account's runs lock it too.
  if (created) GiveNewFileToFolderOwner(fd, path, givenAway);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.reset(new LockFile(fd));
      return {Outcome::kAcquired, err::kNone};
    }
    if (errno == EINTR) continue;
    int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return {Outcome::kBusy, err::kNone};
    return {Outcome::kFailed, ErrorNumberFromErrno(error)};
  }
}

LockFile::~LockFile() { close(fd_); }

LockFile::Attempt WaitForLock(const LockWaitRequest& request, std::unique_ptr<LockFile>& lock) {
  constexpr int kRetryMilliseconds = 200;
  SystemClock system;
  Clock& clock = request.clock ? *request.clock : system;
  const std::int64_t start = clock.SteadyMicroseconds() / 1000;
  int secondsShown = -1;
  for (;;) {
    LockFile::Attempt attempt = LockFile::TryLock(request.path, lock, request.givenAway);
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
