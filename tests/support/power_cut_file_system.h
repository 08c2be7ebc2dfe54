#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/journal.h"

namespace testsupport {

// Thrown by PowerCutFileSystem at the step where the power goes (or the
// process is killed), so that the program stops there. Not a
// std::exception: nothing in the program may take it for a failure of its
// own and carry on.
struct PowerCut {};

// The data folder (the current directory, one flat folder) in memory, with
// what a process sees now and what is on the disk kept apart, for power-cut
// tests.
//
// A name points to a file (an inode); a file has two contents: `now`, what
// a process reads, and `disk`, what its last sync gave (empty for a file
// never synced). The folder, too, has its names now and on the disk: every
// creation, rename and removal changes the names now and is queued as an
// unsynced change of the folder; SyncFolder puts the names now on the disk.
// SyncFile, and the Commit of a stream that syncs, put a file's content on
// the disk.
//
// A power cut puts back what is on the disk: the names the folder had at
// its last sync, each file with the content of its last sync. A file system
// may also have written some of the folder's later changes out on its own,
// in any order; the cut takes a mask for that: bit i keeps the i-th
// unsynced change (0, the default, keeps none). A test tries every mask.
// A kill stops the process alone: everything it did stays.
//
// A cut is planned at the Nth step: every call that changes or syncs
// something (creating a file, each Write to it, each part of a stream's
// Commit, Remove, Rename, SyncFile, SyncFolder) is one. That step is not
// done; the file system cuts, then throws PowerCut. Until Restart, every
// further change fails (57) and does nothing, as the process is gone: what
// the program does while the exception unwinds (a destructor that cleans
// up) leaves no trace.
//
// Names are taken as given ("" and "." are the folder itself). No call
// fails on its own: a missing file gives 53, a link 75, a folder 75.
class PowerCutFileSystem : public platform::FileSystem {
 public:
  using Files = std::map<std::string, std::string>;

  // A file that was there before, content and name on the disk.
  void Plant(const std::string& name, const std::string& content);
  // A symbolic link at `name`, synced: Inspect tells it, and it is never
  // followed (it points nowhere this folder knows).
  void PlantLink(const std::string& name);
  // What a process sees now: each name and its content ("-> link" for a
  // link).
  Files Now() const;

  // The power goes at the `step`th step since the start or the last
  // Restart (1: the first), keeping the unsynced changes of the folder
  // that `kept` selects; 0: no cut.
  void CutAt(int step, std::uint64_t kept = 0) { plan_ = {step, kept, false}; }
  // The process is killed at the `step`th step.
  void KillAt(int step) { plan_ = {step, 0, true}; }
  // The `step`th step fails (57, an I/O error) and does nothing; the
  // process goes on.
  void FailAt(int step) { plan_ = {step, 0, false, true}; }
  // The power goes now.
  void Cut(std::uint64_t kept = 0);
  // The machine runs again: the program may start. Steps count from 0.
  void Restart();

  int steps() const { return steps_; }
  bool wasCut() const { return dead_; }
  // The folder's unsynced changes when the power went: the bits of `kept`
  // that mean anything.
  int unsyncedAtCut() const { return unsyncedAtCut_; }

  int OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override;
  int WriteNew(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override;
  int WriteNewDurable(const std::string& path, const std::string& modeOf,
                      std::unique_ptr<platform::OutputStream>& stream) override;
  int WriteBeside(const std::string& path, const std::string& modeOf, bool synced,
                  std::unique_ptr<platform::OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  bool IsDirectory(const std::string& path) override { return IsFolder(path); }
  std::vector<std::string> ListNames(const std::string& directory) override;
  int ReadFolder(const std::string& directory, std::vector<std::string>& names) override;
  int Inspect(const std::string& path, platform::FileKind& kind) override;
  // The temporary files of WriteNew (".PELTRANO.*.tmp").
  int RemoveTemporaries(const std::string& directory) override;
  int SyncFile(const std::string& path) override;
  int SyncFolder(const std::string& folder) override;

 private:
  struct File {
    std::string now;
    std::string disk;
    bool link = false;
  };
  // One change of the folder's names: `from` goes (unless empty), `to`
  // names `inode` (unless empty). A rename is one change.
  struct NameChange {
    std::string from;
    std::string to;
    int inode = 0;
  };
  struct Plan {
    int step = 0;
    std::uint64_t kept = 0;
    bool kill = false;
    bool fail = false;
  };
  class Output;

  static bool IsFolder(const std::string& path) { return path.empty() || path == "."; }
  static void Apply(const NameChange& change, std::map<std::string, int>& names);
  // 0 to go on; 57 when the process is gone or at a planned failure;
  // throws at a planned cut or kill.
  int Step();
  void Change(const std::string& from, const std::string& to, int inode);
  File* At(const std::string& path);
  int Create(const std::string& path, int& inode);
  int WriteReplacing(const std::string& path, bool durable, std::unique_ptr<platform::OutputStream>& stream);

  std::map<int, File> files_;
  std::map<std::string, int> names_;      // now
  std::map<std::string, int> diskNames_;  // at the last SyncFolder
  std::vector<NameChange> unsynced_;      // since then, in order
  int nextInode_ = 1;
  int temporaries_ = 0;
  int steps_ = 0;
  Plan plan_;
  bool dead_ = false;
  int life_ = 0;  // cuts so far: a stream of an earlier life does nothing
  int unsyncedAtCut_ = 0;
};

// What the program's start does before anything reads the data folder
// (app/startup.cpp): a commit record left behind finished or the new files
// without one thrown away, then the temporary files of writes cut short
// removed.
store::JournalFailure RecoverAsAtStart(platform::FileSystem& files, store::Recovery& recovery);

}  // namespace testsupport
