/*
 * Passes file operations on to another file system, but lets a test make them fail, note a signal
 * or run an action at a chosen moment. Faults, signals and acts are matched by operation and base
 * name, whatever the case of the letters. The streams and files opened here are wrapped in turn,
 * so that reads, writes, Finish and Commit consult the same settings. The wrappers hold a
 * reference to this object and must not outlive it. Writes, appends, removals and renames are also
 * logged in order in operations, even when a fault then stops them.
 */
#include "support/faulty_file_system.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/text.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace testsupport {
namespace {

using Op = FaultyFileSystem::Op;

class FaultyInput : public platform::InputStream {
 public:
  FaultyInput(std::unique_ptr<platform::InputStream> inner, FaultyFileSystem& files, std::string path)
      : inner_(std::move(inner)), files_(files), path_(std::move(path)) {
    // Copied at opening: a read fault set later does not touch a stream already open. Outputs look
    // theirs up at each call instead.
    if (const FaultyFileSystem::Fault* fault = files.FaultFor(Op::kRead, path_)) fault_ = *fault;
  }
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    if (fault_) {
      // The bytes before the fault are still delivered. With afterBytes 10 and a buffer of 4,
      // reads give 4, 4 and 2 bytes and the next returns the error. If the file ends sooner, the
      // reader meets its end and no error.
      if (delivered_ >= fault_->afterBytes) {
        got = 0;
        return fault_->error;
      }
      size = std::min(size, fault_->afterBytes - delivered_);
    }
    int result = inner_->Read(buffer, size, got);
    delivered_ += got;
    // Runs after the bytes were read, so an act can change the file between two reads.
    files_.MaybeAct(Op::kRead, path_, delivered_);
    return result;
  }

 private:
  std::unique_ptr<platform::InputStream> inner_;
  FaultyFileSystem& files_;
  std::string path_;
  std::optional<FaultyFileSystem::Fault> fault_;
  std::size_t delivered_ = 0;
};

class FaultyOutput : public platform::OutputStream {
 public:
  FaultyOutput(std::unique_ptr<platform::OutputStream> inner, FaultyFileSystem& files, std::string path)
      : inner_(std::move(inner)), files_(files), path_(std::move(path)) {}
  ~FaultyOutput() override {
    // An output dropped without a commit gives the bytes it counted back to the simulated disk. A
    // negative freeBytes means there is no limit.
    if (!committed_ && files_.freeBytes >= 0) files_.freeBytes += static_cast<long>(written_);
  }
  int Write(const char* data, std::size_t size) override {
    if (files_.freeBytes >= 0) {
      // A write too big for the room left is refused whole. With 100 bytes free, a write of 60
      // passes and one of 50 then fails, leaving 40 free.
      if (static_cast<long>(size) > files_.freeBytes) return platform::err::kDiskFull;
      files_.freeBytes -= static_cast<long>(size);
    }
    // Counts this write's bytes too, and comes before the write itself: the signal is already
    // pending when the bytes go out.
    files_.MaybeSignal(Op::kWrite, path_, written_ + size);
    if (const auto* fault = files_.FaultFor(Op::kWrite, path_)) {
      if (written_ + size > fault->afterBytes) {
        // The part before the fault is still written, as a failing device may do. With 8 bytes
        // written and afterBytes 10, a write of 5 puts down 2 and returns the error; a further
        // write finds no room and fails too.
        std::size_t room = fault->afterBytes > written_ ? fault->afterBytes - written_ : 0;
        inner_->Write(data, room);
        written_ += room;
        return fault->error;
      }
    }
    written_ += size;
    return inner_->Write(data, size);
  }
  int Finish() override {
    files_.operations.push_back("finish " + BaseName(path_));
    if (const auto* fault = files_.FaultFor(Op::kFinish, path_)) return fault->error;
    return inner_->Finish();
  }
  int Commit() override {
    files_.operations.push_back("commit " + BaseName(path_));
    if (const auto* fault = files_.FaultFor(Op::kCommit, path_)) return fault->error;
    // Set once no fault stands in the way, whatever the inner commit returns, so the destructor
    // then gives no bytes back.
    committed_ = true;
    return inner_->Commit();
  }

 private:
  std::unique_ptr<platform::OutputStream> inner_;
  FaultyFileSystem& files_;
  std::string path_;
  std::size_t written_ = 0;
  bool committed_ = false;
};

// A file opened once, its reads with the faults set for its name.
class FaultyOpenFile : public platform::OpenFile {
 public:
  FaultyOpenFile(std::shared_ptr<platform::OpenFile> inner, FaultyFileSystem& files, std::string path)
      : inner_(std::move(inner)), files_(files), path_(std::move(path)) {}
  int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) override {
    if (const FaultyFileSystem::Fault* fault = files_.CountReadAt(path_)) return fault->error;
    return inner_->ReadAt(offset, size, bytes);
  }
  int Size(std::uint64_t& size) override { return inner_->Size(size); }
  int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<platform::InputStream>& stream) override {
    std::unique_ptr<platform::InputStream> range;
    if (int error = inner_->OpenRange(offset, end, range)) return error;
    // A read fault counts from the start of the range and not of the file, as each stream counts
    // its own delivered bytes from 0.
    stream = std::make_unique<FaultyInput>(std::move(range), files_, path_);
    return platform::err::kNone;
  }
  platform::FileIdentity Identity() const override { return inner_->Identity(); }

 private:
  std::shared_ptr<platform::OpenFile> inner_;
  FaultyFileSystem& files_;
  std::string path_;
};

}  // namespace

// Here afterBytes counts calls and not bytes: with 2, the first two ReadAt calls pass and the
// third fails, as do those after it. The count goes by name, so it runs on when the file is opened
// again.
const FaultyFileSystem::Fault* FaultyFileSystem::CountReadAt(const std::string& path) {
  std::size_t calls = readsAt[core::UpperCase(BaseName(path))]++;
  const Fault* fault = FaultFor(Op::kReadAt, path);
  return fault && calls >= fault->afterBytes ? fault : nullptr;
}

int FaultyFileSystem::OpenToRead(const std::string& path, std::shared_ptr<platform::OpenFile>& file,
                                 platform::SpecialFile& special) {
  special = platform::SpecialFile::kNone;
  // Counted before the fault is looked up, so an open that fails counts as well.
  ++opened[core::UpperCase(BaseName(path))];
  MaybeSignal(Op::kOpenInput, path);
  if (const Fault* fault = FaultFor(Op::kOpenInput, path)) {
    // kThrows stands in the place of an error code and asks for an exception, to test how callers
    // unwind.
    if (fault->error == kThrows) throw std::runtime_error("injected failure opening " + path);
    return fault->error;
  }
  std::shared_ptr<platform::OpenFile> inner;
  if (int error = inner_->OpenToRead(path, inner, special)) return error;
  file = std::make_shared<FaultyOpenFile>(std::move(inner), *this, path);
  // The file is already open here, so an act can replace or remove it by name while the caller
  // holds the old one.
  MaybeAct(Op::kOpenInput, path);
  return platform::err::kNone;
}

void FaultyFileSystem::ActAt(Op op, const std::string& name, std::function<void()> act, std::size_t afterBytes) {
  // The Fault serves only to say when to act; its error, 0, plays no part.
  acts_.push_back({{op, name, 0, afterBytes}, std::move(act)});
}

// Names must match whole here: neither "*" nor the .NEW rule of Find applies.
void FaultyFileSystem::MaybeAct(Op op, const std::string& path, std::size_t bytes) {
  const std::string name = core::UpperCase(BaseName(path));
  for (Act& act : acts_)
    if (act.act && act.when.op == op && core::UpperCase(act.when.name) == name && bytes >= act.when.afterBytes) {
      // Taken out and cleared before the call, so that it runs once even if it uses this file
      // system and comes back here. An act must not call ActAt, which could move the list being
      // walked.
      std::function<void()> once = std::move(act.act);
      act.act = nullptr;
      once();
    }
}

// A path without a slash comes back whole; one ending in a slash gives an empty name.
std::string BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FaultyFileSystem::FaultyFileSystem(std::unique_ptr<platform::FileSystem> inner) : inner_(std::move(inner)) {}

// The host's present file system moves inside the wrapper, and the wrapper takes its place. The
// host owns it, so the pointer returned is for setting faults and not for deleting. A second call
// would wrap the first wrapper.
FaultyFileSystem* FaultyFileSystem::Install(platform::Host& host) {
  auto& services = host.services();
  auto wrapper = std::make_unique<FaultyFileSystem>(std::move(services.files));
  FaultyFileSystem* raw = wrapper.get();
  services.files = std::move(wrapper);
  return raw;
}

void FaultyFileSystem::Fail(Op op, const std::string& name, int error, std::size_t afterBytes) {
  // The list is searched in the order of these calls, so an earlier fault wins over a later one
  // that fits the same file.
  faults_.push_back({op, name, error, afterBytes});
}

void FaultyFileSystem::MakeReadOnly() {
  // The star fits any name. Opening to read is not among these, so files can still be read.
  for (Op op : {Op::kWriteNew, Op::kAppend, Op::kRemove, Op::kRename}) Fail(op, "*", platform::err::kPermissionDenied);
}

void FaultyFileSystem::SignalAt(Op op, const std::string& name, int signal, std::size_t afterBytes) {
  // The signal number travels in the error field, which lets signals share the lookup of faults.
  signals_.push_back({op, name, signal, afterBytes});
}

namespace {

const FaultyFileSystem::Fault* Find(const std::vector<FaultyFileSystem::Fault>& faults, FaultyFileSystem::Op op,
                                    const std::string& path) {
  std::string name = core::UpperCase(BaseName(path));
  // A file being written under its .NEW name also meets the faults set for the final name: one for
  // PELTRANO.001 fits PELTRANO.001.NEW. The reverse does not hold, so a fault for the .NEW name
  // leaves the final file alone.
  std::string beside = name.ends_with(".NEW") ? name.substr(0, name.size() - 4) : name;
  for (const auto& fault : faults) {
    if (fault.op != op) continue;
    std::string faulty = core::UpperCase(fault.name);
    if (faulty == "*" || faulty == name || faulty == beside) return &fault;
  }
  return nullptr;
}

}  // namespace

const FaultyFileSystem::Fault* FaultyFileSystem::FaultFor(Op op, const std::string& path) const {
  return Find(faults_, op, path);
}

void FaultyFileSystem::MaybeSignal(Op op, const std::string& path, std::size_t bytes) {
  // Only the first entry that fits is looked at, and it is noted again at each call that reaches
  // its byte count.
  if (const Fault* signal = Find(signals_, op, path))
    if (bytes >= signal->afterBytes) platform::NoteSignal(signal->error);
}

// Shared by the two ways of opening an input; the member pointer says which one to call on the
// inner file system.
int FaultyFileSystem::OpenWithFaults(const std::string& path, std::unique_ptr<platform::InputStream>& stream,
                                     int (platform::FileSystem::*open)(const std::string&,
                                                                       std::unique_ptr<platform::InputStream>&)) {
  MaybeSignal(Op::kOpenInput, path);
  if (const Fault* fault = FaultFor(Op::kOpenInput, path)) {
    if (fault->error == kThrows) throw std::runtime_error("injected failure opening " + path);
    return fault->error;
  }
  // Counted after the faults, so an open refused by one does not count here, unlike in OpenToRead.
  // One refused by the inner file system does.
  ++opened[core::UpperCase(BaseName(path))];
  std::unique_ptr<platform::InputStream> inner;
  if (int error = ((*inner_).*open)(path, inner)) return error;
  stream = std::make_unique<FaultyInput>(std::move(inner), *this, path);
  return platform::err::kNone;
}

int FaultyFileSystem::OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) {
  return OpenWithFaults(path, stream, &platform::FileSystem::OpenInput);
}

int FaultyFileSystem::OpenRegularInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) {
  return OpenWithFaults(path, stream, &platform::FileSystem::OpenRegularInput);
}

int FaultyFileSystem::WriteBeside(const std::string& path, const std::string& modeOf,
                                  std::unique_ptr<platform::OutputStream>& stream) {
  // The inner call goes in as a function because the two ways of writing take different arguments.
  // It runs before WriteWithFaults returns, so capturing by reference holds.
  return WriteWithFaults(path, stream, [&](std::unique_ptr<platform::OutputStream>& inner) {
    return inner_->WriteBeside(path, modeOf, inner);
  });
}

int FaultyFileSystem::WriteNew(const std::string& path, platform::Durability durability,
                               std::unique_ptr<platform::OutputStream>& stream) {
  return WriteWithFaults(path, stream, [&](std::unique_ptr<platform::OutputStream>& inner) {
    return inner_->WriteNew(path, durability, inner);
  });
}

int FaultyFileSystem::WriteWithFaults(const std::string& path, std::unique_ptr<platform::OutputStream>& stream,
                                      const std::function<int(std::unique_ptr<platform::OutputStream>&)>& open) {
  operations.push_back("write " + BaseName(path));
  MaybeSignal(Op::kWriteNew, path);
  // kWriteNew stands for both WriteNew and WriteBeside, so one fault covers either.
  if (const Fault* fault = FaultFor(Op::kWriteNew, path)) {
    if (fault->error == kThrows) throw std::runtime_error("injected failure writing " + path);
    return fault->error;
  }
  std::unique_ptr<platform::OutputStream> inner;
  if (int error = open(inner)) return error;
  stream = std::make_unique<FaultyOutput>(std::move(inner), *this, path);
  return platform::err::kNone;
}

int FaultyFileSystem::OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) {
  operations.push_back("append " + BaseName(path));
  if (const Fault* fault = FaultFor(Op::kAppend, path)) return fault->error;
  std::unique_ptr<platform::OutputStream> inner;
  if (int error = inner_->OpenAppend(path, inner)) return error;
  // The new stream counts from 0, so a write fault's afterBytes means bytes added by this stream,
  // whatever the file held before.
  stream = std::make_unique<FaultyOutput>(std::move(inner), *this, path);
  return platform::err::kNone;
}

int FaultyFileSystem::Remove(const std::string& path) {
  operations.push_back("remove " + BaseName(path));
  if (const Fault* fault = FaultFor(Op::kRemove, path)) return fault->error;
  return inner_->Remove(path);
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  operations.push_back("rename " + BaseName(from) + " " + BaseName(to));
  // Looked up by the old name. Through the .NEW rule, a fault set for the final name also stops
  // the rename of its .NEW file into place.
  if (const Fault* fault = FaultFor(Op::kRename, from)) return fault->error;
  return inner_->Rename(from, to);
}

}  // namespace testsupport
