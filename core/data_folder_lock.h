#pragma once
#include <functional>
#include <memory>
#include <string>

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

// Thrown when the wait was given up: the action that wanted the lock is
// not done, and nothing was changed. Caught by the menu, which goes on.
struct LockWaitGivenUp {};

// The data folder as the messages name it: its path from the root.
std::string DataFolderName(platform::FileSystem& files);

// The program's one hold on PELTRANO.LCK, shared by nested holds; the run
// owns it.
struct DataFolderHolds {
  std::unique_ptr<platform::LockFile> lock;
  int depth = 0;
};

// Holds the data folder's lock while it lives. Holds nest: a save inside
// a dialog that already holds the lock shares it, and the lock is let go
// when the outermost hold ends. When the lock is busy it waits up to 60
// seconds, showing that it waits; then it raises error 70 at location 330
// with a message naming the folder, having changed nothing. A lock file
// that cannot be made or opened raises its own error there. SIGINT,
// SIGTERM or SIGHUP end the wait at once (the interruption is raised), and
// `giveUp` may end it too (LockWaitGivenUp is thrown).
class DataFolderLock {
 public:
  DataFolderLock(platform::Host& host, DataFolderHolds& holds, const LockWaitDisplay& display,
                 const LockWaitGiveUp& giveUp = {});
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  DataFolderHolds& holds_;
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
  // opened raises its error at location 335.
  bool Take(platform::FileSystem& files);

 private:
  std::unique_ptr<platform::LockFile> held_;
};

}  // namespace core
