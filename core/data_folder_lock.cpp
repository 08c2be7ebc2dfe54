#include "core/data_folder_lock.h"

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "platform/lock_file.h"

namespace core {
namespace {

// A lock file is never opened through a link: one at its name is refused
// with the message that says so.
void RefuseALink(platform::FileSystem& files, const char* lockFile, int location) {
  platform::FileKind kind;
  if (files.Inspect(lockFile, kind) == platform::err::kNone && kind == platform::FileKind::kSymbolicLink)
    RaiseOwnFileIsLink(files, lockFile, location);
}

}  // namespace

std::string DataFolderName(platform::FileSystem& files) {
  std::string folder = files.AbsolutePath(".");
  while (folder.size() > 1 && (folder.back() == '/' || folder.ends_with("/.")))
    folder.resize(folder.back() == '/' ? folder.size() - 1 : folder.size() - 2);
  return folder;
}

DataFolderLock::DataFolderLock(platform::Host& host, DataFolderHolds& holds, const LockWaitDisplay& display,
                               const LockWaitGiveUp& giveUp)
    : holds_(holds) {
  DataFolderHolds& held = holds_;
  if (held.depth > 0) {
    ++held.depth;
    return;
  }
  bool waited = false;
  platform::LockFile::Attempt attempt = platform::WaitForLock(
      {.path = kDataLockFile, .timeoutSeconds = kLockWaitSeconds, .clock = &host.clock(),
       .onWaiting =
           [&](int seconds) {
             waited = true;
             if (display) display(seconds);
           },
       .giveUp = giveUp},
      held.lock);
  if (attempt.outcome == platform::LockFile::Outcome::kInterrupted) CheckInterrupt();
  if (attempt.outcome == platform::LockFile::Outcome::kGivenUp) {
    if (display) display(-1);
    throw LockWaitGivenUp{};
  }
  if (waited && attempt.outcome == platform::LockFile::Outcome::kAcquired && display) display(-1);
  if (attempt.outcome == platform::LockFile::Outcome::kBusy)
    throw FatalError{platform::err::kPermissionDenied, loc::kFolderLock,
                     "Another Peltrano kept " + DataFolderName(host.files()) + " busy for " +
                         std::to_string(kLockWaitSeconds) + " seconds; nothing was changed.",
                     kDataLockFile, "held by another Peltrano for " + std::to_string(kLockWaitSeconds) + " seconds"};
  if (attempt.outcome == platform::LockFile::Outcome::kFailed)
    RefuseALink(host.files(), kDataLockFile, loc::kFolderLock);
  if (attempt.outcome == platform::LockFile::Outcome::kFailed)
    throw FatalError{attempt.errorNumber, loc::kFolderLock,
                     std::string("The lock file ") + kDataLockFile + " in " + DataFolderName(host.files()) +
                         " cannot be used: " + platform::ErrorText(attempt.errorNumber) + ".",
                     kDataLockFile};
  held.depth = 1;
}

DataFolderLock::~DataFolderLock() {
  if (--holds_.depth == 0) holds_.lock.reset();
}

MenuLock::MenuLock() = default;
MenuLock::~MenuLock() = default;

bool MenuLock::Take(platform::FileSystem& files) {
  platform::LockFile::Attempt attempt = platform::LockFile::TryLock(kMenuLockFile, held_);
  if (attempt.outcome == platform::LockFile::Outcome::kFailed) RefuseALink(files, kMenuLockFile, loc::kMenuLock);
  if (attempt.outcome == platform::LockFile::Outcome::kFailed)
    throw FatalError{attempt.errorNumber, loc::kMenuLock,
                     std::string("The lock file ") + kMenuLockFile + " in " + DataFolderName(files) +
                         " cannot be used: " + platform::ErrorText(attempt.errorNumber) + ".",
                     kMenuLockFile};
  return attempt.outcome == platform::LockFile::Outcome::kAcquired;
}

}  // namespace core
