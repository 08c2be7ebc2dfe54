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

// The program's one hold on PELTRANO.LCK, shared by nested holds; the run
// owns it.
struct DataFolderHolds {
  std::unique_ptr<platform::LockFile> lock;
  int depth = 0;
};

// Whether the data folder's lock is still as it was taken: false when
// PELTRANO.LCK was removed or replaced meanwhile, so that a program that
// looks only at the lock file may have written the folder. Nothing to
// check (true) while no lock is held.
bool StillHeld(const DataFolderHolds& holds);

// Holds the data folder's lock while it lives. Holds nest: a save inside
// a dialog that already holds the lock shares it, and the lock is let go
// when the outermost hold ends.
class DataFolderLock {
 public:
  // When the lock is busy it waits up to 60 seconds, showing that it waits;
  // then the failure is error 70 at location 330 with a message naming the
  // folder, and nothing was changed. A lock file that cannot be made or
  // opened fails with its own error there. SIGINT, SIGTERM or SIGHUP end
  // the wait at once (the interruption is the failure), and `giveUp` may
  // end it too (the status is WaitGivenUp).
  static Result<DataFolderLock> Take(platform::Host& host, DataFolderHolds& holds, const LockWaitDisplay& display,
                                     const LockWaitGiveUp& giveUp = {});
  DataFolderLock(DataFolderLock&& other) noexcept : holds_(other.holds_) { other.holds_ = nullptr; }
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(DataFolderHolds& holds) : holds_(&holds) {}
  DataFolderHolds* holds_;  // none once moved from
};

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
