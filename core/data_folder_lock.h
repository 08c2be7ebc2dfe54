#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/status.h"
#include "platform/host.h"
#include "platform/lock_file.h"

namespace core {

// One writer at a time in the data folder (the current directory). Every
// run that changes it holds the lock on PELTRANO.LCK while it reads and
// writes; a menu also holds PELTRANO.MNU for as long as it is open, so that
// a second menu is refused at once while statistics runs still run.
inline constexpr const char* kDataLockFile = "PELTRANO.LCK";
inline constexpr const char* kMenuLockFile = "PELTRANO.MNU";
inline constexpr int kLockWaitSeconds = 60;

// Shows that the run waits: called about once a second with the whole
// seconds waited so far (0 first), and with -1 once the lock is had after
// a wait.
using LockWaitDisplay = std::function<void(int secondsWaited)>;

// Asked while the lock is busy: true when the person waiting gives up
// (Esc in the menu).
using LockWaitGiveUp = std::function<bool()>;

// The data folder as the messages name it: its path from the root.
std::string DataFolderName(platform::FileSystem& files);

// Takes the data folder's lock, held while the object returned lives.
// When the lock is busy it waits up to 60 seconds, showing that it waits;
// then the failure is error 70 at location 330 with a message naming the
// folder, and nothing was changed. A lock file that cannot be made or
// opened fails with its own error there. SIGINT, SIGTERM or SIGHUP end the
// wait at once (the interruption is the failure), and `giveUp` may end it
// too (the status is WaitGivenUp).
Result<std::unique_ptr<platform::LockFile>> TakeDataFolderLock(platform::Host& host, const LockWaitDisplay& display,
                                                               const LockWaitGiveUp& giveUp = {});

// The menu's hold on PELTRANO.MNU, for the menu's whole life; taken at once
// or not at all.
class MenuLock {
 public:
  MenuLock();
  ~MenuLock();
  MenuLock(const MenuLock&) = delete;
  MenuLock& operator=(const MenuLock&) = delete;
  // False when another menu holds it; a lock file that cannot be made or
  // opened fails with its error at location 335.
  Result<bool> Take(platform::FileSystem& files);

 private:
  std::unique_ptr<platform::LockFile> held_;
};

}  // namespace core
