#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/journal.h"
#include "support/memory_file_system.h"

namespace testsupport {

// Thrown by PowerCutFileSystem at the step where the power goes (or the
// process is killed), so that the program stops there. Not a
// std::exception: nothing in the program may take it for a failure of its
// own and carry on.
struct PowerCut {};

// The data folder in memory (MemoryFileSystem), with what a process sees
// now and what is on the disk kept apart, for power-cut tests.
//
// A name points to a file (an inode); a file has two contents: what a
// process reads now, and what its last sync gave (empty for a file never
// synced). The folder, too, has its names now and on the disk: every
// creation, rename and removal changes the names now and is queued as an
// unsynced change of the folder; SyncFolder puts the names now on the disk.
// SyncFiles, and the Commit of a stream that syncs, put a file's content on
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
// Commit, Remove, Rename, each file's sync, SyncFolder) is one. That step is not
// done; the file system cuts, then throws PowerCut. Until Restart, every
// further change fails (57) and does nothing, as the process is gone: what
// the program does while the exception unwinds (a destructor that cleans
// up) leaves no trace.
class PowerCutFileSystem : public MemoryFileSystem {
 public:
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

 private:
  struct Plan {
    int step = 0;
    std::uint64_t kept = 0;
    bool kill = false;
    bool fail = false;
  };

  // 0 to go on; 57 when the process is gone or at a planned failure;
  // throws at a planned cut or kill.
  int BeforeStep(Step step, const std::string& name) override;
  void FileSynced(int inode) override { disk_[inode] = files_[inode].content; }
  void FolderSynced() override;
  void Planted(const std::string& name, int inode) override;
  void NameChanged(const NameChange& change) override { unsynced_.push_back(change); }

  std::map<int, std::string> disk_;       // each file's content at its last sync
  std::map<std::string, int> diskNames_;  // at the last SyncFolder
  std::vector<NameChange> unsynced_;      // since then, in order
  int steps_ = 0;
  Plan plan_;
  bool dead_ = false;
  int unsyncedAtCut_ = 0;
};

// What the program's start does before anything reads the data folder
// (app/startup.cpp): a commit record left behind finished or the new files
// without one thrown away, then the temporary files of writes cut short
// removed.
core::Status RecoverAsAtStart(platform::FileSystem& files, store::Recovery& recovery);

}  // namespace testsupport
