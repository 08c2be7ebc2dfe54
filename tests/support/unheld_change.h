#pragma once
// Changes of the data folder made without its lock, for the tests of a
// change itself (and the fuzzers) on folders of their own. The program
// makes a change only from a held store::DataFolder.
#include "core/status.h"
#include "store/folder_change.h"

namespace store {

struct UnheldChangeForTests {
  static ChangeKey Key() { return {}; }
};

}  // namespace store

namespace testsupport {

inline store::ChangeKey UnheldKey() { return store::UnheldChangeForTests::Key(); }

// Puts the change in place as DataFolder::Commit does, with no lock to
// check.
inline core::Status CommitUnheld(store::FolderChange& change) {
  if (core::Status interrupted = core::Interruption(); !interrupted.ok()) return interrupted;
  return change.Commit();
}

}  // namespace testsupport
