#pragma once
#include <functional>
#include <memory>

#include "core/data_folder_lock.h"
#include "core/status.h"
#include "platform/host.h"
#include "platform/lock_file.h"
#include "store/folder_change.h"
#include "store/folder_tables.h"
#include "store/run_notes.h"

namespace store {

class FolderHold;

// The data folder (the current directory) as this run holds it: its lock,
// its tables, and the one change of it that the run gathers while it holds
// the lock. Nothing else makes a change of the folder, so nothing writes it
// without the lock. Every take of the lock waits as core::TakeDataFolderLock
// says, showing the wait with the display handed in when the folder is
// taken.
class DataFolder {
 public:
  // Held: the lock is the run's and a change is being gathered. Released:
  // neither; a menu action may hold the folder for one change.
  enum class State { kHeld, kReleased };

  // Takes the lock, then finishes what an earlier run left (a commit
  // record, its new files) and removes stale temporary files. A failure of
  // either ends the run before anything reads the folder.
  static core::Result<DataFolder> Take(platform::Host& host, core::LockWaitDisplay display);

  // Reads the list into `users` as the first load shows it (start-up's
  // status line); none reads it without a word.
  using ListLoad = std::function<core::Status(UserList& users, bool keepBeyond)>;
  // Loads the tables, once the folder is held: PELTRANO.DAT (created by the
  // change when there is none), then the list at the capacity it gives and
  // the totals. `keepListBeyond`: the lines beyond the list's table are
  // kept, for a list that may be saved (the menu). What a table holds
  // beyond its room is told to `notes`, once each, here and at every
  // reload.
  core::Status LoadTables(RunNotes& notes, bool keepListBeyond, const ListLoad& listLoad);
  FolderTables& tables() { return tables_; }
  const FolderTables& tables() const { return tables_; }

  State state() const { return state_; }
  // The change being gathered; only while held.
  FolderChange& Change();
  // Puts the change in place, once it has been checked that the lock is
  // still the one taken (332, nothing made, when PELTRANO.LCK was removed
  // or replaced meanwhile); a new change is gathered after it.
  core::Status Commit();
  // Lets the lock go; what the change gathered and did not commit is
  // thrown away.
  void Release();
  // Takes the lock again after Release, as Take does, and loads every table
  // again as it is on the disk, without a word on the screen (another run
  // may have written the folder while it was released); `giveUp` may end
  // the wait (WaitGivenUp: the folder stays released).
  core::Status TakeAgain(const core::LockWaitGiveUp& giveUp);

  // While released: the lock for one change (a menu action), let go when
  // the hold ends; `giveUp` may end the wait. The tables are not read
  // again: only the menu that holds PELTRANO.MNU writes the list, and the
  // run that follows the menu reads every table again (TakeAgain).
  core::Result<FolderHold> HoldForOneChange(const core::LockWaitGiveUp& giveUp);

 private:
  DataFolder(platform::Host& host, core::LockWaitDisplay display) : host_(&host), display_(std::move(display)) {}
  core::Status TakeTheLock(const core::LockWaitGiveUp& giveUp);

  platform::Host* host_;
  core::LockWaitDisplay display_;
  State state_ = State::kReleased;
  std::unique_ptr<platform::LockFile> lock_;  // while held
  std::unique_ptr<FolderChange> change_;      // while held
  FolderTables tables_;
  RunNotes* notes_ = nullptr;  // as LoadTables was given them, for the reloads
  bool keepListBeyond_ = true;
};

// The data folder held for one change, from a released folder; the lock
// is let go when the hold ends, and a change not committed by then is
// thrown away.
class FolderHold {
 public:
  FolderChange& Change() { return *change_; }
  // As DataFolder::Commit.
  core::Status Commit();

 private:
  friend class DataFolder;
  FolderHold(std::unique_ptr<platform::LockFile> lock, std::unique_ptr<FolderChange> change)
      : lock_(std::move(lock)), change_(std::move(change)) {}
  // In this order, so that the change is thrown away before the lock goes.
  std::unique_ptr<platform::LockFile> lock_;
  std::unique_ptr<FolderChange> change_;
};

}  // namespace store
