#include "core/data_folder_lock.h"

#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "platform/lock_file.h"

namespace core {
namespace {

// A lock file is never opened through a link of either kind, nor (to root)
// when a third user's: one at its name is refused with the message that
// says so; any other failure names the file.
Failure LockFileFailure(platform::FileSystem& files, const char* lockFile, const platform::LockFile::Attempt& attempt,
                        int location) {
  const int errorNumber = attempt.errorNumber;
  if (platform::OwnFileFault fault = files.OwnFileFaultAt(lockFile); fault != platform::OwnFileFault::kNone)
    return OwnFileRefused(files, lockFile, location, fault);
  return {errorNumber, location,
          std::string("The lock file ") + lockFile + " in " + DataFolderName(files) +
              " cannot be used: " + platform::ErrorText(errorNumber) + ".",
          lockFile, attempt.hostError ? platform::HostErrorWords(attempt.hostError) : ""};
}

}  // namespace

std::string DataFolderName(platform::FileSystem& files) {
  std::string folder = files.AbsolutePath(".");
  while (folder.size() > 1 && (folder.back() == '/' || folder.ends_with("/.")))
    folder.resize(folder.back() == '/' ? folder.size() - 1 : folder.size() - 2);
  return folder;
}

Result<std::unique_ptr<platform::LockFile>> TakeDataFolderLock(platform::Host& host, const LockWaitDisplay& display,
                                                               const LockWaitGiveUp& giveUp) {
  std::unique_ptr<platform::LockFile> held;
  bool waited = false;
  platform::LockFile::Attempt attempt = platform::WaitForLock({.path = kDataLockFile,
                                                               .timeoutSeconds = kLockWaitSeconds,
                                                               .clock = &host.clock(),
                                                               .onWaiting =
                                                                   [&](int seconds) {
                                                                     waited = true;
                                                                     if (display) display(seconds);
                                                                   },
                                                               .giveUp = giveUp,
                                                               .givenAway = host.files().GivenAway()},
                                                              held);
  switch (attempt.outcome) {
    case platform::LockFile::Outcome::kInterrupted:
      if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
      break;
    case platform::LockFile::Outcome::kGivenUp:
      if (display) display(-1);
      return WaitGivenUp{};
    case platform::LockFile::Outcome::kBusy:
      return Failure{platform::err::kPermissionDenied, loc::kFolderLock,
                     "Another Peltrano kept " + DataFolderName(host.files()) + " busy for " +
                         std::to_string(kLockWaitSeconds) + " seconds; nothing was changed.",
                     kDataLockFile, "held by another Peltrano for " + std::to_string(kLockWaitSeconds) + " seconds"};
    case platform::LockFile::Outcome::kFailed:
      return LockFileFailure(host.files(), kDataLockFile, attempt, loc::kFolderLock);
    case platform::LockFile::Outcome::kAcquired:
      if (waited && display) display(-1);
      break;
  }
  return held;
}

MenuLock::MenuLock() = default;
MenuLock::~MenuLock() = default;

Result<bool> MenuLock::Take(platform::FileSystem& files) {
  platform::LockFile::Attempt attempt =
      platform::LockFile::TryLock(kMenuLockFile, held_, platform::LockFile::Kind::kMenu, files.GivenAway());
  if (attempt.outcome == platform::LockFile::Outcome::kFailed)
    return LockFileFailure(files, kMenuLockFile, attempt, loc::kMenuLock);
  return attempt.outcome == platform::LockFile::Outcome::kAcquired;
}

}  // namespace core
