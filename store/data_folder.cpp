#include "store/data_folder.h"

#include <memory>
#include <string>
#include <utility>

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "store/conference_totals.h"
#include "store/journal.h"

namespace store {
namespace {

// A change that died while it put its files in place leaves its commit
// record: finished now, or its new files thrown away, before anything
// reads the folder. Temporary files of writes that were killed part way
// are of no use to anyone: every writer holds the folder's lock, which is
// ours now. A record that is not this program's is obeyed in nothing.
core::Status FinishWhatARunLeft(platform::FileSystem& files) {
  Recovery recovery;
  core::Status recovered = RecoverJournal(files, recovery);
  if (IsRefusedRecord(recovered)) return recovered;
  if (recovered.failed()) {
    const core::Failure& step = recovered.failure();
    return core::Failure{step.errorNumber, core::loc::kJournalRecovery,
                         "What a run left of " + std::string(kJournalFileName) + " cannot be finished (" + step.path +
                             ": " + platform::ErrorText(step.errorNumber) + ").",
                         step.path};
  }
  files.RemoveTemporaries("");
  return {};
}

// A signal that came while the change was gathered ends the run here,
// before anything of it is put in place; so does a lock file found removed
// or replaced (another program may have written the folder meanwhile).
core::Status CommitHolding(FolderChange& change, const platform::LockFile& lock) {
  if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
  return change.Commit([&] { return lock.StillAtItsName(); });
}

}  // namespace

core::Result<DataFolder> DataFolder::Take(platform::Host& host, core::LockWaitDisplay display) {
  DataFolder folder(host, std::move(display));
  if (core::Status taken = folder.TakeTheLock({}); !taken.ok()) return taken;
  return folder;
}

core::Status DataFolder::TakeTheLock(const core::LockWaitGiveUp& giveUp) {
  core::Result<std::unique_ptr<platform::LockFile>> lock = core::TakeDataFolderLock(*host_, display_, giveUp);
  if (!lock.ok()) return lock.status();
  lock_ = std::move(*lock);
  state_ = State::kHeld;
  change_ = std::make_unique<FolderChange>(host_->files(), ChangeKey());
  return FinishWhatARunLeft(host_->files());
}

// A change once made is followed by a fresh one, made when it is asked
// for: what still refers to the committed one (the run's tables) stays
// valid to the end of the step that committed it.
FolderChange& DataFolder::Change() {
  if (state_ != State::kHeld) throw core::ProgramFault{{platform::err::kInternalError, core::loc::kUnexpected}};
  if (change_->made()) change_ = std::make_unique<FolderChange>(host_->files(), ChangeKey());
  return *change_;
}

core::Status DataFolder::Commit() {
  // Change() first: released, it is the fault, before the lock is looked at.
  FolderChange& change = Change();
  return CommitHolding(change, *lock_);
}

void DataFolder::Release() {
  change_.reset();
  lock_.reset();
  state_ = State::kReleased;
}

core::Status DataFolder::TakeAgain(const core::LockWaitGiveUp& giveUp) {
  if (core::Status taken = TakeTheLock(giveUp); !taken.ok()) return taken;
  if (!notes_) return {};
  return LoadTables(*notes_, keepListBeyond_, {});
}

core::Status DataFolder::LoadTables(RunNotes& notes, bool keepListBeyond, const ListLoad& listLoad) {
  notes_ = &notes;
  keepListBeyond_ = keepListBeyond;
  core::Result<StartDateFile> dat = LoadOrCreateStartDateFile(Change(), host_->clock());
  if (!dat.ok()) return dat.status();
  tables_.startDateFile = std::move(*dat);
  tables_.CreateTables();
  UserList& users = tables_.users;
  if (listLoad) {
    if (core::Status loaded = listLoad(users, keepListBeyond); !loaded.ok()) return loaded;
  } else if (core::Result<bool> loaded = users.Load(host_->files(), keepListBeyond); !loaded.ok()) {
    return loaded.status();
  }
  if (users.capacity() < tables_.startDateFile.maxUsers && users.beyondCount() > 0)
    notes.NoteOnce("Peltrano: PELTRANO.LST holds " + std::to_string(users.capacity() + users.beyondCount()) +
                   " entries, more than the 999 positions that three-digit file numbers allow; the " +
                   std::to_string(users.beyondCount()) + " beyond them are kept in the file unchanged but not used.");
  else
    notes.NoteBeyondLimit(kUserListFile, users.beyondCount(), users.capacity(), 2);
  if (core::Status loaded = LoadConferenceTotals(host_->files(), tables_.conferenceTotals); !loaded.ok()) return loaded;
  notes.NoteBeyondLimit(kConfFile, tables_.conferenceTotals.beyondCount(), tables_.conferenceTotals.capacity(), 4);
  return {};
}

core::Result<FolderHold> DataFolder::HoldForOneChange(const core::LockWaitGiveUp& giveUp) {
  if (state_ != State::kReleased) throw core::ProgramFault{{platform::err::kInternalError, core::loc::kUnexpected}};
  core::Result<std::unique_ptr<platform::LockFile>> lock = core::TakeDataFolderLock(*host_, display_, giveUp);
  if (!lock.ok()) return lock.status();
  return FolderHold(std::move(*lock), std::make_unique<FolderChange>(host_->files(), ChangeKey()));
}

core::Status FolderHold::Commit() { return CommitHolding(*change_, *lock_); }

}  // namespace store
