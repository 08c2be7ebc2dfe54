// Power cuts at every step of each kind of change the program makes, and
// again at every step of the next start's recovery: afterwards the data
// folder holds wholly the old set of files or wholly the new one, and
// nothing of the change's own (PELTRANO.JNL, *.NEW, temporary files) is
// left. A commit that leaves out one of its syncs fails the same check.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "store/folder_change.h"
#include "store/journal.h"
#include "support/power_cut_file_system.h"
#include "support/unheld_change.h"

namespace {

using testsupport::PowerCut;
using testsupport::PowerCutFileSystem;
using Files = PowerCutFileSystem::Files;
using Run = std::function<core::Status(platform::FileSystem&)>;

std::string Shown(const Files& files) {
  std::string text;
  for (const auto& [name, content] : files) {
    text += text.empty() ? "{" : ", ";
    text += name + "=\"";
    for (char c : content) text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    text += "\"";
  }
  return text + "}";
}

// "of the 3 unsynced changes of the folder 1 and 3 reached the disk"
std::string Kept(std::uint64_t kept, int unsynced) {
  std::string which;
  for (int i = 0; i < unsynced; ++i)
    if ((kept >> i) & 1) which += (which.empty() ? "" : " and ") + std::to_string(i + 1);
  return "of the " + std::to_string(unsynced) + " unsynced changes of the folder " +
         (which.empty() ? std::string("none") : which) + " reached the disk";
}

core::Status Recover(platform::FileSystem& files) {
  store::Recovery recovery;
  return testsupport::RecoverAsAtStart(files, recovery);
}

// Cuts a run at every step, keeping each choice of the folder's unsynced
// changes in turn, and recovers what survived, with a cut at every step of
// the recovery too; every folder recovered must be `old` or `now`.
class Cuts {
 public:
  Cuts(Files old, Files now) : old_(std::move(old)), now_(std::move(now)) {}

  void Everywhere(const Run& change) {
    PowerCutFileSystem start;
    for (const auto& [name, content] : old_) start.Plant(name, content);
    auto recoverAfterACut = [&](PowerCutFileSystem& cut, const std::string& at) {
      ++changeCuts;
      PowerCutFileSystem recovered = cut;
      Recovered(recovered, Recover(recovered), at);
      ForEachCut(cut, Recover, at + ", then its recovery", [&](PowerCutFileSystem& again, const std::string& at2) {
        ++recoveryCuts;
        Recovered(again, Recover(again), at2);
      });
    };
    PowerCutFileSystem done = ForEachCut(start, change, "the change", recoverAfterACut);
    if (done.Now() != now_) faults.push_back("the change, not cut: " + Shown(done.Now()));
    changeSteps = done.steps();
    // Once the commit has returned, the change is on the disk.
    done.Cut();
    done.Restart();
    if (done.Now() != now_) faults.push_back("the change, cut once it was done: " + Shown(done.Now()));
  }

  int changeSteps = 0;   // of the change not cut
  int changeCuts = 0;    // folders a cut of the change left
  int recoveryCuts = 0;  // folders a cut of their recovery left
  bool sawOld = false;
  bool sawNew = false;
  std::vector<std::string> faults;

 private:
  // `then` gets each folder that a cut of `run` on `start` leaves, the
  // machine started again; the folder of the run that is not cut is
  // returned.
  template <typename Then>
  PowerCutFileSystem ForEachCut(const PowerCutFileSystem& start, const Run& run, const std::string& what, Then then) {
    for (int step = 1;; ++step) {
      PowerCutFileSystem files = start;
      files.CutAt(step);
      core::Status failure = Completed(files, run);
      if (!files.wasCut()) {
        if (failure.failed()) faults.push_back(what + " failed on " + failure.failure().path);
        return files;
      }
      if (files.unsyncedAtCut() > 16) {
        faults.push_back(what + ": too many unsynced changes to try");
        return files;
      }
      for (std::uint64_t kept = 0; kept < (std::uint64_t{1} << files.unsyncedAtCut()); ++kept) {
        PowerCutFileSystem cut = start;
        cut.CutAt(step, kept);
        (void)Completed(cut, run);
        cut.Restart();
        then(cut, what + " cut at step " + std::to_string(step) + ", " + Kept(kept, files.unsyncedAtCut()));
      }
    }
  }

  static core::Status Completed(PowerCutFileSystem& files, const Run& run) {
    try {
      return run(files);
    } catch (const PowerCut&) {
      return {};
    }
  }

  void Recovered(PowerCutFileSystem& files, const core::Status& failure, const std::string& at) {
    if (failure.failed())
      faults.push_back(at + ": the recovery failed on " + failure.failure().path + " " + failure.failure().message);
    Check(files, at);
    // A second start finds nothing to do.
    Files before = files.Now();
    store::Recovery recovery;
    (void)testsupport::RecoverAsAtStart(files, recovery);
    if (recovery != store::Recovery::kNothingToDo || files.Now() != before)
      faults.push_back(at + ": a second recovery changed " + Shown(before));
  }

  void Check(const PowerCutFileSystem& files, const std::string& at) {
    Files folder = files.Now();
    sawOld = sawOld || folder == old_;
    sawNew = sawNew || folder == now_;
    if (folder != old_ && folder != now_) faults.push_back(at + ": " + Shown(folder));
  }

  Files old_;
  Files now_;
};

// One edit of a change, as the program's code makes it.
struct Edit {
  enum Kind { kWrite, kWriteEarly, kDelete } kind;
  std::string target;
  std::string content = {};
  std::string modeOf = {};
};

struct Case {
  const char* name;
  Files old;
  std::vector<Edit> edits;
};

Files Edited(Files files, const std::vector<Edit>& edits) {
  for (const Edit& edit : edits) {
    if (edit.kind == Edit::kDelete)
      files.erase(edit.target);
    else
      files[edit.target] = edit.content;
  }
  return files;
}

core::Status MakeAndCommit(platform::FileSystem& files, const std::vector<Edit>& edits) {
  store::FolderChange change(files, testsupport::UnheldKey());
  for (const Edit& edit : edits) {
    if (edit.kind == Edit::kWrite) change.Write(edit.target, edit.content, 0, edit.modeOf);
    if (edit.kind == Edit::kDelete) change.Delete(edit.target, 0);
    if (edit.kind == Edit::kWriteEarly)
      if (core::Status failure = change.WriteEarly(edit.target, edit.content, 0); !failure.ok()) return failure;
  }
  return change.Commit();
}

const std::string kList = "ALICE,001\r\nBOB,002\r\n";

const Case kCases[] = {
    // The statistics files of the callers (one of them new, one written
    // early for the memory budget), the totals, the report and the history.
    {"StatisticsRun",
     {{"PELTRANO.001", "1 old"},
      {"PELTRANO.002", "2 old"},
      {"PELTRANO.CNF", "totals old"},
      {"PELTRANO.RPT", "report old"},
      {"PELTRANO.HST", "history old"},
      {"PELTRANO.LST", kList},
      {"CALLER", "log"}},
     {{Edit::kWrite, "PELTRANO.001", "1 new"},
      {Edit::kWriteEarly, "PELTRANO.002", "2 new"},
      {Edit::kWrite, "PELTRANO.003", "3 new"},
      {Edit::kWrite, "PELTRANO.CNF", "totals new"},
      {Edit::kWrite, "PELTRANO.RPT", "report new"},
      {Edit::kWrite, "PELTRANO.HST", "history new"}}},
    // A new start date; the counts go, a user who never called has none.
    {"StartDateReset",
     {{"PELTRANO.DAT", "date old"},
      {"PELTRANO.001", "1"},
      {"PELTRANO.002", "2"},
      {"PELTRANO.CNF", "totals"},
      {"PELTRANO.POS", "positions"},
      {"PELTRANO.LST", kList},
      {"CALLER", "log"}},
     {{Edit::kWrite, "PELTRANO.DAT", "date new"},
      {Edit::kDelete, "PELTRANO.001"},
      {Edit::kDelete, "PELTRANO.002"},
      {Edit::kDelete, "PELTRANO.003"},
      {Edit::kDelete, "PELTRANO.CNF"},
      {Edit::kDelete, "PELTRANO.POS"}}},
    // A run that starts with a new start date: the counts go, and the run
    // writes its own in their place.
    {"StartDateResetWithTheRun",
     {{"PELTRANO.DAT", "date old"},
      {"PELTRANO.001", "1"},
      {"PELTRANO.002", "2"},
      {"PELTRANO.CNF", "totals"},
      {"PELTRANO.POS", "positions"},
      {"PELTRANO.LST", kList}},
     {{Edit::kWrite, "PELTRANO.DAT", "date new"},
      {Edit::kDelete, "PELTRANO.001"},
      {Edit::kDelete, "PELTRANO.002"},
      {Edit::kDelete, "PELTRANO.CNF"},
      {Edit::kDelete, "PELTRANO.POS"},
      {Edit::kWriteEarly, "PELTRANO.002", "2 anew"},
      {Edit::kWrite, "PELTRANO.CNF", "totals anew"},
      {Edit::kWrite, "PELTRANO.RPT", "report"}}},
    // The new list takes the old one's place, which becomes the backup
    // (store::WriteUserList).
    {"ListSave",
     {{"PELTRANO.LST", kList}, {"PELTRANO.BAK", "ALICE,001\r\n"}, {"PELTRANO.001", "1"}},
     {{Edit::kWrite, "PELTRANO.LST", kList + "CAROL,003\r\n"}, {Edit::kWrite, "PELTRANO.BAK", kList, "PELTRANO.LST"}}},
    {"ListSaveWithoutBackup",
     {{"PELTRANO.LST", kList}, {"PELTRANO.001", "1"}},
     {{Edit::kWrite, "PELTRANO.LST", kList + "CAROL,003\r\n"}, {Edit::kWrite, "PELTRANO.BAK", kList, "PELTRANO.LST"}}},
    // A user deleted: the statistics file goes with the list's save.
    {"UserDeletedWithListSave",
     {{"PELTRANO.LST", kList}, {"PELTRANO.BAK", "ALICE,001\r\n"}, {"PELTRANO.001", "1"}, {"PELTRANO.002", "2"}},
     {{Edit::kDelete, "PELTRANO.002"},
      {Edit::kWrite, "PELTRANO.LST", "ALICE,001\r\n"},
      {Edit::kWrite, "PELTRANO.BAK", kList, "PELTRANO.LST"}}},
};

void PrintTo(const Case& change, std::ostream* out) { *out << change.name; }

class PowerCutDuring : public testing::TestWithParam<Case> {};

TEST_P(PowerCutDuring, AChangeLeavesWhollyTheOldSetOrTheNew) {
  const Case& change = GetParam();
  Cuts cuts(change.old, Edited(change.old, change.edits));
  cuts.Everywhere([&](platform::FileSystem& files) { return MakeAndCommit(files, change.edits); });
  EXPECT_TRUE(cuts.faults.empty()) << cuts.faults.size() << " went wrong, the first: " << cuts.faults.front();
  EXPECT_TRUE(cuts.sawOld);
  EXPECT_TRUE(cuts.sawNew);
  RecordProperty("changeSteps", cuts.changeSteps);
  RecordProperty("changeCuts", cuts.changeCuts);
  RecordProperty("recoveryCuts", cuts.recoveryCuts);
}

INSTANTIATE_TEST_SUITE_P(PowerCut, PowerCutDuring, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& at) { return std::string(at.param.name); });

// Each step of the commit fails in turn (an I/O error), and the power
// then goes, keeping each choice of the folder's unsynced changes: a
// failure the commit reports as made leaves the new set after the next
// start, any other the old set, on the disk as in the folder the process
// saw. So a run can say truthfully whether its change was made.
TEST_P(PowerCutDuring, AFailedStepLeavesTheSetItsFailureSays) {
  const Case& change = GetParam();
  const Files now = Edited(change.old, change.edits);
  PowerCutFileSystem start;
  for (const auto& [name, content] : change.old) start.Plant(name, content);
  int made = 0, notMade = 0;
  for (int step = 1;; ++step) {
    PowerCutFileSystem failed = start;
    failed.FailAt(step);
    core::Status failure = MakeAndCommit(failed, change.edits);
    if (failed.steps() < step) break;  // past the last step
    const std::string at = "step " + std::to_string(step) + " failing";
    ASSERT_TRUE(failure.failed()) << at << ": not reported";
    const bool changeMade = failure.failure().changeMade;
    (changeMade ? made : notMade) += 1;
    const Files& expected = changeMade ? now : change.old;
    // (A temporary file that a failed write left is the next start's to
    // remove, as on the disk.)
    Files seen = failed.Now();
    std::erase_if(seen, [](const auto& file) { return file.first.starts_with(".PELTRANO."); });
    if (!changeMade) {
      EXPECT_EQ(seen, change.old) << at << ": not rolled back at once: " << Shown(seen);
    }
    PowerCutFileSystem counted = failed;
    counted.Cut();
    const int unsynced = counted.unsyncedAtCut();
    ASSERT_LE(unsynced, 16) << at;
    for (std::uint64_t kept = 0; kept < (std::uint64_t{1} << unsynced); ++kept) {
      PowerCutFileSystem cut = failed;
      cut.Cut(kept);
      cut.Restart();
      EXPECT_TRUE(Recover(cut).ok()) << at;
      EXPECT_EQ(cut.Now(), expected) << at << ", then a power cut: " << Kept(kept, unsynced) << ": "
                                     << Shown(cut.Now());
    }
    PowerCutFileSystem restarted = failed;
    restarted.Restart();
    EXPECT_TRUE(Recover(restarted).ok()) << at;
    EXPECT_EQ(restarted.Now(), expected) << at << ", then a start: " << Shown(restarted.Now());
  }
  EXPECT_GT(made, 0);
  EXPECT_GT(notMade, 0);
}

// A commit put together by hand from the journal's own steps, with one of
// its syncs left out: the check must find the mix that a cut then leaves.
// Without the folder sync before the record goes, only a cut that keeps
// some of the folder's unsynced changes (a rename, and the record's
// removal, but not the other rename) shows it.
core::Status HandMadeCommit(platform::FileSystem& files, bool syncNewFiles, bool syncBeforeRecordGoes) {
  const store::CommitRecord record{{"PELTRANO.001", "PELTRANO.CNF"}, {}};
  for (const std::string& name : record.replaced) {
    std::unique_ptr<platform::OutputStream> stream;
    files.WriteBeside(name + store::kNewFileSuffix, name, stream);
    stream->Write("new", 3);
    stream->Commit();
    std::size_t failed = 0;
    if (syncNewFiles) files.SyncFiles({name + store::kNewFileSuffix}, failed);
  }
  files.SyncFolder("");
  if (core::Status failure = store::WriteCommitRecord(files, record); !failure.ok()) return failure;
  if (syncBeforeRecordGoes) return store::CarryOut(files, record);
  for (const std::string& name : record.replaced) files.Rename(name + store::kNewFileSuffix, name);
  files.Remove(store::kJournalFileName);
  files.SyncFolder("");
  return {};
}

TEST(PowerCut, CatchesACommitThatLeavesOutASync) {
  struct Variant {
    const char* what;
    bool syncNewFiles;
    bool syncBeforeRecordGoes;
    bool mixes;
  };
  const Variant variants[] = {
      {"every sync", true, true, false},
      {"new files never synced", false, true, true},
      {"no folder sync before the record goes", true, false, true},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.what);
    Cuts cuts({{"PELTRANO.001", "old"}, {"PELTRANO.CNF", "old"}}, {{"PELTRANO.001", "new"}, {"PELTRANO.CNF", "new"}});
    cuts.Everywhere([&](platform::FileSystem& files) {
      return HandMadeCommit(files, variant.syncNewFiles, variant.syncBeforeRecordGoes);
    });
    EXPECT_EQ(!cuts.faults.empty(), variant.mixes) << (cuts.faults.empty() ? "" : cuts.faults.front());
  }
}

}  // namespace
