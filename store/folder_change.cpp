#include "store/folder_change.h"

#include <memory>

#include "core/data_folder_lock.h"
#include "core/file_outcome.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/signals.h"

namespace store {
namespace {

// A step of a change fails at the location of the file it worked on, or at
// 360 where it has none of its own (the commit record, the folder's sync).
core::Status Failed(int error, const std::string& file, int location) {
  return core::FileOutcome(error, location ? location : core::loc::kCommit, file);
}

// A journal's step that a commit takes fails at the commit's location.
core::Status AtTheCommit(const core::Status& step) {
  return Failed(step.failure().errorNumber, step.failure().path, 0);
}

}  // namespace

using platform::err::kNone;

FolderChange::~FolderChange() {
  if (phase_ == Phase::kGathering) ThrowAwayNewFiles();
}

FolderChange::Pending& FolderChange::At(const std::string& target, State state, int location) {
  auto [at, added] = pending_.try_emplace(target);
  if (added) order_.push_back(target);
  Pending& pending = at->second;
  // A file written early and then deleted leaves no new file behind.
  if (pending.state == State::kWrittenEarly && state == State::kDeleted)
    if (int error = files_.Remove(EarlyName(target))) (void)error;
  pending.content.clear();
  pending.content.shrink_to_fit();
  pending.state = state;
  pending.location = location;
  pending.streamFailure = kNone;
  return pending;
}

void FolderChange::Write(const std::string& target, std::string content, int location, const std::string& modeOf) {
  Pending& pending = At(target, State::kWritten, location);
  pending.content = std::move(content);
  pending.modeOf = modeOf.empty() ? target : modeOf;
}

namespace {

// Writes through to the new file until the first failure, which it keeps
// for the commit; what comes after it is dropped.
class FailureKeepingStream : public platform::OutputStream {
 public:
  FailureKeepingStream(std::unique_ptr<platform::OutputStream> inner, int& failure)
      : inner_(std::move(inner)), failure_(failure) {}
  int Write(const char* data, std::size_t size) override {
    return Keep([&] { return inner_->Write(data, size); });
  }
  int Finish() override {
    return Keep([&] { return inner_->Finish(); });
  }
  int Commit() override {
    return Keep([&] { return inner_->Commit(); });
  }

 private:
  template <typename Step>
  int Keep(Step step) {
    if (failure_ == kNone) failure_ = step();
    return failure_;
  }
  std::unique_ptr<platform::OutputStream> inner_;
  int& failure_;
};

}  // namespace

core::Status FolderChange::WriteEarly(const std::string& target, const std::string& content, int location) {
  return WriteEarly(
      target, [&](platform::OutputStream& out) { (void)out.Write(content.data(), content.size()); }, location);
}

core::Status FolderChange::WriteEarly(const std::string& target,
                                      const std::function<void(platform::OutputStream&)>& write, int location) {
  Pending& pending = At(target, State::kWrittenEarly, location);
  pending.modeOf = target;
  std::unique_ptr<platform::OutputStream> stream;
  int error = files_.WriteBeside(EarlyName(target), target, stream);
  if (error == kNone) {
    FailureKeepingStream out(std::move(stream), error);
    write(out);
    (void)out.Commit();
  }
  return Failed(error, target, location);
}

std::unique_ptr<platform::OutputStream> FolderChange::StreamEarly(const std::string& target, int location) {
  Pending& pending = At(target, State::kWrittenEarly, location);
  pending.modeOf = target;
  std::unique_ptr<platform::OutputStream> stream;
  pending.streamFailure = files_.WriteBeside(EarlyName(target), target, stream);
  return std::make_unique<FailureKeepingStream>(std::move(stream), pending.streamFailure);
}

void FolderChange::Delete(const std::string& target, int location) { At(target, State::kDeleted, location); }

FolderChange::State FolderChange::StateOf(const std::string& target) const {
  auto at = pending_.find(target);
  return at == pending_.end() ? State::kUnchanged : at->second.state;
}

// Step 1 of the commit (store/journal.h). Every target is looked at
// without following a link first: a link at one of the program's names is
// neither written through nor replaced. Nor is a hard link, or (to root) a
// third user's file: the new file would take its owner and mode. All the
// new files are written first and then synced together (their waits for
// the disk overlap), and the folder once after them.
core::Status FolderChange::WriteNewFiles() {
  std::vector<std::string> toSync;
  std::vector<const std::string*> syncedTargets;
  for (const std::string& target : order_) {
    const Pending& pending = pending_.at(target);
    platform::FileKind kind;
    if (int error = files_.Inspect(target, kind)) return Failed(error, target, pending.location);
    // A missing file is no link of either kind: not looked up again (a
    // busy run writes 150 new files).
    if (platform::OwnFileFault fault =
            kind == platform::FileKind::kMissing ? platform::OwnFileFault::kNone : files_.OwnFileFaultAt(target);
        fault != platform::OwnFileFault::kNone)
      return core::OwnFileRefused(files_, target, pending.location ? pending.location : core::loc::kCommit, fault);
    // A folder, FIFO or device at the name could be neither replaced nor
    // deleted once the commit record is written: refused before it.
    if (kind != platform::FileKind::kMissing && kind != platform::FileKind::kRegular)
      return Failed(platform::err::kPathFileAccess, target, pending.location);
    if (pending.streamFailure != kNone) return Failed(pending.streamFailure, target, pending.location);
    if (pending.state == State::kWritten) {
      std::unique_ptr<platform::OutputStream> stream;
      int error = files_.WriteBeside(EarlyName(target), pending.modeOf, stream);
      if (error == kNone) error = stream->Write(pending.content.data(), pending.content.size());
      if (error == kNone) error = stream->Commit();
      if (error != kNone) return Failed(error, target, pending.location);
    }
    if (pending.state == State::kWritten || pending.state == State::kWrittenEarly) {
      toSync.push_back(EarlyName(target));
      syncedTargets.push_back(&target);
    }
    // A signal while the new files are written ends the run before any of
    // them is put in place (the destructor throws them away).
    if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
  }
  std::size_t failed = 0;
  if (int error = files_.SyncFiles(toSync, failed))
    return Failed(error, *syncedTargets[failed], pending_.at(*syncedTargets[failed]).location);
  if (int error = files_.SyncFolder("")) return Failed(error, ".", 0);
  return core::Interruption();
}

core::Status FolderChange::Commit(const LockCheck& lockHeld) {
  if (phase_ == Phase::kMade || order_.empty()) return {};
  auto lockLost = [&]() -> core::Status {
    if (!lockHeld || lockHeld()) return {};
    return core::Failure{platform::err::kPathFileAccess, core::loc::kLockLost,
                         std::string(core::kDataLockFile) + " in " + core::DataFolderName(files_) +
                             " was removed or replaced while this run held it, so another program may have "
                             "changed the folder meanwhile: this run's change was not made, and nothing was "
                             "changed. Leave the lock files alone, and run again.",
                         core::kDataLockFile, "removed or replaced while this run held it"};
  };
  if (core::Status lost = lockLost(); !lost.ok()) return lost;
  // A menu's change may follow a run that was killed while it put its own
  // in place: that one is finished first, or its record would be lost.
  bool finished = false;
  if (core::Status earlier = FinishEarlierCommit(files_, finished); !earlier.ok()) return AtTheCommit(earlier);
  if (core::Status written = WriteNewFiles(); !written.ok()) return written;
  if (core::Status lost = lockLost(); !lost.ok()) return lost;
  // The record names each file as the program does: a target kept as
  // peltrano.lst is PELTRANO.LST there, and CarryOut finds it again.
  CommitRecord record;
  for (const std::string& target : order_) {
    State state = pending_.at(target).state;
    (state == State::kDeleted ? record.deleted : record.replaced).push_back(core::UpperCase(target));
  }
  if (core::Status recorded = WriteCommitRecord(files_, record); !recorded.ok()) {
    // Before the commit point: nothing is made (the destructor throws the
    // new files away). A record that is in place but cannot be taken back
    // will be carried out by the next start, so the change counts.
    if (!RecordInPlace() || TakeBackRecord()) return AtTheCommit(recorded);
  }
  // The commit point is passed: whatever fails from here on, the change is
  // made, and its new files stay for the next start to put in place.
  phase_ = Phase::kMade;
  return CarryOut(files_, record);
}

// No record was there before the commit wrote one (a change finishes an
// earlier one first): one there after its writing failed was renamed into
// place before the folder's sync failed.
bool FolderChange::RecordInPlace() const {
  platform::FileKind kind;
  return files_.Inspect(kJournalFileName, kind) == kNone && kind == platform::FileKind::kRegular;
}

// A record renamed into place whose folder sync failed is not on the disk
// yet: removed again, it never takes effect. True when it is gone.
bool FolderChange::TakeBackRecord() {
  int error = files_.Remove(kJournalFileName);
  if (error != kNone && error != platform::err::kFileNotFound) return false;
  if (int synced = files_.SyncFolder("")) (void)synced;  // tolerant: the record is gone from the folder
  return true;
}

// Tolerant: what is left is thrown away by the next start's recovery too.
void FolderChange::ThrowAwayNewFiles() {
  for (const std::string& target : order_) {
    State state = pending_.at(target).state;
    if (state == State::kWritten || state == State::kWrittenEarly) {
      if (int error = files_.Remove(EarlyName(target))) (void)error;
    }
  }
}

std::string HostNameOf(platform::FileSystem& files, const std::string& dosName) {
  return core::ResolveForWriting(files, dosName).value_or(dosName);
}

}  // namespace store
