#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host.h"

namespace testsupport {

// The real files with failures injected where a test asks for them, and a
// record of every operation that changes something, so that a test can
// check the order of writes, deletions and renamings.
//
//   auto* files = FaultyFileSystem::Install(host);   // into the test's host
//   files->Fail(Op::kWrite, "PELTRANO.LST", 61, 10);  // disk full after 10 bytes
class FaultyFileSystem : public platform::FileSystem {
 public:
  // kRead is a read of a stream (the scan's, a file's loading); kReadAt one
  // of the reads at an offset that measure a caller log and check its
  // counted part, each call one read.
  enum class Op { kOpenInput, kRead, kReadAt, kWriteNew, kWrite, kFinish, kCommit, kAppend, kRemove, kRename };

  struct Fault {
    Op op;
    std::string name;        // the file's name (last part of the path), any case
    int error;               // the error number the operation reports, or kThrows
    std::size_t afterBytes;  // kRead/kWrite: bytes that succeed first; kReadAt: calls that do
  };

  // kOpenInput and kWriteNew only: the open throws, as a failure inside the
  // program itself (a library's exception) would.
  static constexpr int kThrows = -1;

  explicit FaultyFileSystem(std::unique_ptr<platform::FileSystem> inner);
  // Replaces the host's files with a wrapper around them.
  static FaultyFileSystem* Install(platform::Host& host);

  // `name` "*" stands for every file.
  void Fail(Op op, const std::string& name, int error, std::size_t afterBytes = 0);
  void ClearFaults() { faults_.clear(); }

  // A read-only current directory: nothing can be written anew, appended to,
  // removed or renamed (70). As root chmod would not stop the writes.
  void MakeReadOnly();

  // The disk's free space, shared by every file written: a write that does
  // not fit fails with 61 (disk full), and the bytes of a file that is
  // thrown away uncommitted are given back. Unlimited when negative.
  long freeBytes = -1;

  // A folder listed with its names in lower case first (peltrano.001
  // before PELTRANO.001), as a file system's own order may have them.
  bool lowerCaseFirst = false;

  // A signal that arrives at this operation on this file (kOpenInput,
  // kWriteNew; kWrite once `afterBytes` bytes were written), as the program
  // would take it from the operating system: it sets the pending flag.
  void SignalAt(Op op, const std::string& name, int signal, std::size_t afterBytes = 0);

  // What happens to a file's name while the program reads the file (the
  // BBS removes it, or a rotation renames it away and puts a new one in its
  // place): `act` runs once, right after the file of that name is opened
  // (kOpenInput), or once a stream of it has handed out `afterBytes` bytes
  // (kRead).
  void ActAt(Op op, const std::string& name, std::function<void()> act, std::size_t afterBytes = 0);
  // How often a file of that name was opened to be read (any way).
  std::map<std::string, int> opened;

  // A fault or signal set for a file holds for its new file beside it too
  // ("PELTRANO.LST" for "PELTRANO.LST.NEW"), which a change writes first.
  // "write PELTRANO.LST", "finish PELTRANO.LST", "commit PELTRANO.LST",
  // "remove PELTRANO.BAK", "rename PELTRANO.LST PELTRANO.BAK", "append ...":
  // names only, each logged when it was attempted.
  std::vector<std::string> operations;

  // Every operation: the faults' own, then the real files'.
  int OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override;
  int OpenRegularInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override;
  // kOpenInput faults and signals as for OpenInput; the file's ranges are
  // streams with kRead faults, its reads at an offset kReadAt ones.
  int OpenToRead(const std::string& path, std::shared_ptr<platform::OpenFile>& file,
                 platform::SpecialFile& special) override;
  // How often an open file of each name was read at an offset (by its name).
  std::map<std::string, std::size_t> readsAt;
  int WriteNew(const std::string& path, platform::Durability durability,
               std::unique_ptr<platform::OutputStream>& stream) override;
  int WriteBeside(const std::string& path, const std::string& modeOf,
                  std::unique_ptr<platform::OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncFiles(const std::vector<std::string>& paths, std::size_t& failed) override {
    return inner_->SyncFiles(paths, failed);
  }
  int SyncFolder(const std::string& folder) override { return inner_->SyncFolder(folder); }
  int RemoveTemporaries(const std::string& directory) override { return inner_->RemoveTemporaries(directory); }
  int RemoveAbandonedTemporariesOf(const std::string& path) override {
    return inner_->RemoveAbandonedTemporariesOf(path);
  }
  int Inspect(const std::string& path, platform::FileKind& kind) override { return inner_->Inspect(path, kind); }
  bool IsDirectory(const std::string& path) override { return inner_->IsDirectory(path); }
  platform::OwnFileFault OwnFileFaultAt(const std::string& path) override { return inner_->OwnFileFaultAt(path); }
  std::string RefusedLinkOnWayTo(const std::string& path) override { return inner_->RefusedLinkOnWayTo(path); }
  int ReadFolder(const std::string& directory, std::vector<std::string>& names) override {
    int error = inner_->ReadFolder(directory, names);
    if (lowerCaseFirst)
      std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        auto hasLower = [](const std::string& name) {
          return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        };
        return hasLower(a) && !hasLower(b);
      });
    return error;
  }
  std::string AbsolutePath(const std::string& path) override { return inner_->AbsolutePath(path); }
  bool SameFile(const std::string& first, const std::string& second) override {
    return inner_->SameFile(first, second);
  }
  std::string CurrentFolder() override { return inner_->CurrentFolder(); }
  int ChangeDirectory(const std::string& path) override { return inner_->ChangeDirectory(path); }
  platform::GivenAwayFiles* GivenAway() override { return inner_->GivenAway(); }
  void LimitReadTime(platform::ReadTimeLimit limit) override { inner_->LimitReadTime(std::move(limit)); }
  std::optional<platform::HostCause> HostCauseOf(const std::string& path, int errorNumber) override {
    return inner_->HostCauseOf(path, errorNumber);
  }

  // The fault for this operation on this path, if any.
  const Fault* FaultFor(Op op, const std::string& path) const;
  // Raises the signal set for this operation on this path, if any.
  void MaybeSignal(Op op, const std::string& path, std::size_t bytes = 0);
  // Runs what ActAt set for this operation on this path, once it is due.
  void MaybeAct(Op op, const std::string& path, std::size_t bytes = 0);
  // A read at an offset of `path`, counted, with its fault if any.
  const Fault* CountReadAt(const std::string& path);

 private:
  int WriteWithFaults(const std::string& path, std::unique_ptr<platform::OutputStream>& stream,
                      const std::function<int(std::unique_ptr<platform::OutputStream>&)>& open);
  int OpenWithFaults(const std::string& path, std::unique_ptr<platform::InputStream>& stream,
                     int (platform::FileSystem::*open)(const std::string&, std::unique_ptr<platform::InputStream>&));

  std::unique_ptr<platform::FileSystem> inner_;
  std::vector<Fault> faults_;
  std::vector<Fault> signals_;  // `error` holds the signal number
  struct Act {
    Fault when;  // `error` unused
    std::function<void()> act;
  };
  std::vector<Act> acts_;
};

std::string BaseName(const std::string& path);

}  // namespace testsupport
