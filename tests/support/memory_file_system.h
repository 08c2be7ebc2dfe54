#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace testsupport {

// The data folder (the current directory, one flat folder) in memory: every
// operation of the file system, so that a fake built on it is complete,
// with hooks where a test puts its faults. The faulty reads of a planted
// file are its own (ReadFaults); every step that changes or syncs something
// asks BeforeStep first, which fails it, or throws to stop the program
// there; and the syncs are told (FileSynced, FolderSynced), for a fake that
// keeps what is on the disk apart.
//
// Names are taken as given ("" and "." are the folder itself). No call
// fails on its own but for what the folder holds: a missing file gives 53,
// a link 75 (it is never followed: it points nowhere this folder knows), a
// folder 75. Owners and permission bits are not modelled: a `modeOf`
// changes nothing, and no file is given away.
class MemoryFileSystem : public platform::FileSystem {
 public:
  using Files = std::map<std::string, std::string>;

  // How a planted file reads: `piece` bytes at most a read (0: as many as
  // asked), and a device error (57) once `failAt` bytes were read.
  struct ReadFaults {
    std::size_t piece = 0;
    std::optional<std::size_t> failAt;
  };

  // A file that was there before, content and name on the disk.
  void Plant(const std::string& name, const std::string& content);
  void Plant(const std::string& name, const std::string& content, ReadFaults faults);
  // A symbolic link at `name`, synced: Inspect tells it.
  void PlantLink(const std::string& name);
  // What a process sees now: each name and its content ("-> link" for a
  // link).
  Files Now() const;
  // The content at `name` now; none for a missing file or a link.
  std::optional<std::string> ContentOf(const std::string& name) const;

  int OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override;
  int OpenRegularInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override;
  // The file as it is at the open, read whole; its identity unknown.
  int OpenToRead(const std::string& path, std::shared_ptr<platform::OpenFile>& file,
                 platform::SpecialFile& special) override;
  int WriteNew(const std::string& path, platform::Durability durability,
               std::unique_ptr<platform::OutputStream>& stream) override;
  int WriteBeside(const std::string& path, const std::string& modeOf,
                  std::unique_ptr<platform::OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  // One step for each file, in order, up to the first that fails.
  int SyncFiles(const std::vector<std::string>& paths, std::size_t& failed) override;
  int SyncFolder(const std::string& folder) override;
  // The temporary files of WriteNew (".PELTRANO.*.tmp").
  int RemoveTemporaries(const std::string& directory) override;
  // None: no other process writes here.
  int RemoveAbandonedTemporariesOf(const std::string& path) override;
  int Inspect(const std::string& path, platform::FileKind& kind) override;
  bool IsDirectory(const std::string& path) override { return IsFolder(path); }
  platform::OwnFileFault OwnFileFaultAt(const std::string& path) override;
  std::string RefusedLinkOnWayTo(const std::string& path) override;
  int ReadFolder(const std::string& directory, std::vector<std::string>& names) override;
  std::string AbsolutePath(const std::string& path) override { return path; }
  bool SameFile(const std::string& first, const std::string& second) override { return first == second; }
  std::string CurrentFolder() override { return "."; }
  int ChangeDirectory(const std::string& path) override;
  platform::GivenAwayFiles* GivenAway() override { return nullptr; }
  void LimitReadTime(platform::ReadTimeLimit /*limit*/) override {}
  std::optional<platform::HostCause> HostCauseOf(const std::string& /*path*/, int /*errorNumber*/) override {
    return std::nullopt;
  }

 protected:
  // The steps that change or sync something: a file's creation, each
  // Write to it, each part of a stream's Commit (its content synced, its
  // rename, the folder synced), Remove, Rename, a file's sync and the
  // folder's.
  enum class Step { kCreate, kWrite, kSyncContent, kRename, kRemove, kSyncFile, kSyncFolder };
  // Asked before each step on the file named `name`: an error number fails
  // the step, which then does nothing; it may also throw, to stop the
  // program there. 0: the step is done.
  virtual int BeforeStep(Step step, const std::string& name);
  // The file `inode` now has its content on the disk; the folder its names.
  virtual void FileSynced(int inode);
  virtual void FolderSynced();
  // `name` was planted as `inode`, its content and its name on the disk.
  virtual void Planted(const std::string& name, int inode);

  struct File {
    std::string content;  // what a process reads now
    bool link = false;
    ReadFaults faults;
  };
  // One change of the folder's names: `from` goes (unless empty), `to`
  // names `inode` (unless empty). A rename is one change.
  struct NameChange {
    std::string from;
    std::string to;
    int inode = 0;
  };
  // Changes the names, and tells NameChanged.
  void Change(const std::string& from, const std::string& to, int inode);
  virtual void NameChanged(const NameChange& change);
  static void Apply(const NameChange& change, std::map<std::string, int>& names);

  // A stream opened before EndLife does nothing more (57): its process is
  // gone.
  void EndLife() { ++life_; }

  static bool IsFolder(const std::string& path) { return path.empty() || path == "."; }
  File* At(const std::string& path);

  std::map<int, File> files_;
  std::map<std::string, int> names_;

 private:
  class Output;
  int Create(const std::string& path, int& inode);

  int nextInode_ = 1;
  int temporaries_ = 0;
  int life_ = 0;
};

}  // namespace testsupport
