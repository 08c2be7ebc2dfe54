#include "store/folder_change.h"

#include <memory>

#include "core/status.h"
#include "platform/signals.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/text.h"

namespace store {
namespace {

// A signal that is pending, as the failure of the step it stops.
JournalFailure PendingSignal() {
  if (int signal = platform::PendingSignal()) return {128 + signal, {}, core::loc::kSignal};
  return {};
}

}  // namespace

using platform::err::kNone;

FolderChange::~FolderChange() {
  if (!committed_ && !recordWritten_) ThrowAwayNewFiles();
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
  return pending;
}

void FolderChange::Write(const std::string& target, std::string content, int location, const std::string& modeOf) {
  Pending& pending = At(target, State::kWritten, location);
  pending.content = std::move(content);
  pending.modeOf = modeOf.empty() ? target : modeOf;
}

JournalFailure FolderChange::WriteEarly(const std::string& target, const std::string& content, int location) {
  Pending& pending = At(target, State::kWrittenEarly, location);
  pending.modeOf = target;
  std::unique_ptr<platform::OutputStream> stream;
  int error = files_.WriteBeside(EarlyName(target), target, false, stream);
  if (error == kNone) error = stream->Write(content.data(), content.size());
  if (error == kNone) error = stream->Commit();
  return {error, target, location};
}

void FolderChange::Delete(const std::string& target, int location) { At(target, State::kDeleted, location); }

FolderChange::State FolderChange::StateOf(const std::string& target) const {
  auto at = pending_.find(target);
  return at == pending_.end() ? State::kUnchanged : at->second.state;
}

// Step 1 of the commit (store/journal.h). Every target is looked at
// without following a link first: a link at one of the program's names is
// neither written through nor replaced. Nor is a hard link, or (to root) a
// third user's file: the new file would take its owner and mode.
JournalFailure FolderChange::WriteNewFiles() {
  for (const std::string& target : order_) {
    const Pending& pending = pending_.at(target);
    platform::FileKind kind;
    if (int error = files_.Inspect(target, kind)) return {error, target, pending.location};
    if (platform::OwnFileFault fault = files_.OwnFileFaultAt(target); fault != platform::OwnFileFault::kNone) {
      JournalFailure failure{platform::err::kPathFileAccess, target, pending.location};
      failure.fault = fault;
      return failure;
    }
    // A folder, FIFO or device at the name could be neither replaced nor
    // deleted once the commit record is written: refused before it.
    if (kind != platform::FileKind::kMissing && kind != platform::FileKind::kRegular)
      return {platform::err::kPathFileAccess, target, pending.location};
    int error = kNone;
    if (pending.state == State::kWritten) {
      std::unique_ptr<platform::OutputStream> stream;
      error = files_.WriteBeside(EarlyName(target), pending.modeOf, true, stream);
      if (error == kNone) error = stream->Write(pending.content.data(), pending.content.size());
      if (error == kNone) error = stream->Commit();
    } else if (pending.state == State::kWrittenEarly) {
      error = files_.SyncFile(EarlyName(target));
    }
    if (error != kNone) return {error, target, pending.location};
    // A signal while the new files are written ends the run before any of
    // them is put in place (the destructor throws them away).
    if (JournalFailure signal = PendingSignal()) return signal;
  }
  if (int error = files_.SyncFolder("")) return {error, "."};
  return PendingSignal();
}

JournalFailure FolderChange::Commit() {
  if (committed_ || order_.empty()) return {};
  // A menu's change may follow a run that was killed while it put its own
  // in place: that one is finished first, or its record would be lost.
  bool finished = false;
  if (JournalFailure failure = FinishEarlierCommit(files_, finished)) return failure;
  if (JournalFailure failure = WriteNewFiles()) return failure;
  // The record names each file as the program does: a target kept as
  // peltrano.lst is PELTRANO.LST there, and CarryOut finds it again.
  CommitRecord record;
  for (const std::string& target : order_) {
    State state = pending_.at(target).state;
    (state == State::kDeleted ? record.deleted : record.replaced).push_back(core::UpperCase(target));
  }
  if (JournalFailure failure = WriteCommitRecord(files_, record)) return failure;
  recordWritten_ = true;
  if (JournalFailure failure = CarryOut(files_, record)) return failure;
  committed_ = true;
  return {};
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

core::Status StatusOf(platform::FileSystem& files, const JournalFailure& failure) {
  if (!failure) return {};
  int location = failure.location ? failure.location : core::loc::kCommit;
  if (failure.fault != platform::OwnFileFault::kNone)
    return core::OwnFileRefused(files, failure.file, location, failure.fault);
  if (location == core::loc::kSignal) return core::FatalError{failure.errorNumber, location};
  return core::FileResult{failure.errorNumber, location, failure.file};
}

core::Status CommitChange(FolderChange& change) {
  // A signal that came while the change was made ends the run here, before
  // anything of it is put in place.
  if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
  return StatusOf(change.files(), change.Commit());
}

}  // namespace store
