// A change of the data folder takes effect together: killed at any step and
// recovered, the folder holds the old set of files or the new one. A commit
// record that this program could not have written is obeyed in nothing.
#include "store/journal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/host.h"
#include "store/escaped_fields.h"
#include "store/folder_change.h"
#include "support/fake_host.h"
#include "support/power_cut_file_system.h"
#include "support/results.h"
#include "support/unheld_change.h"

namespace {

using store::Recovery;
using testsupport::PowerCutFileSystem;
using Folder = std::map<std::string, std::string>;

Folder FolderNow(testsupport::FakeHost& host) {
  Folder folder;
  std::vector<std::string> names;
  host.machine.files().ReadFolder("", names);
  for (const auto& name : names) folder[name] = host.ReadFile(name);
  return folder;
}

void WriteFolder(testsupport::FakeHost& host, const Folder& folder) {
  for (const auto& [name, bytes] : folder) host.WriteFile(name, bytes);
}

const Folder kOld = {
    {"PELTRANO.001", "old one\r\n"}, {"PELTRANO.CNF", "old totals\r\n"}, {"PELTRANO.002", "x"}, {"CALLER", "log"}};
const Folder kNew = {{"PELTRANO.001", "new one\r\n"},
                     {"PELTRANO.CNF", "new totals\r\n"},
                     {"PELTRANO.POS", "counted\r\n"},
                     {"PELTRANO.HST", "months\r\n"},
                     {"CALLER", "log"}};

// Replaces, writes one file early, one in pieces as it is made, writes
// one anew and deletes one.
core::Status CommitTheChange(platform::FileSystem& files) {
  store::FolderChange change(files, testsupport::UnheldKey());
  change.Write("PELTRANO.001", "new one\r\n", 0);
  if (core::Status failure = change.WriteEarly("PELTRANO.CNF", "new totals\r\n", 0); !failure.ok()) return failure;
  change.Write("PELTRANO.POS", "counted\r\n", 0);
  std::unique_ptr<platform::OutputStream> months = change.StreamEarly("PELTRANO.HST", 0);
  (void)months->Write("mon", 3);
  (void)months->Write("ths\r\n", 5);
  (void)months->Commit();
  change.Delete("PELTRANO.002", 0);
  return change.Commit();
}

TEST(Journal, ReplacesWritesAndDeletesTogetherAndLeavesNothingBehind) {
  testsupport::FakeHost host;
  WriteFolder(host, kOld);
  testsupport::ExpectOk(CommitTheChange(host.machine.files()));
  EXPECT_EQ(FolderNow(host), kNew);
  Recovery recovery;
  testsupport::ExpectOk(store::RecoverJournal(host.machine.files(), recovery));
  EXPECT_EQ(recovery, Recovery::kNothingToDo);
  EXPECT_EQ(FolderNow(host), kNew);
}

// `commit` killed at each of its steps, then recovered: `oldSet` or `newSet`.
void ExpectOldOrNewAtEveryKill(const Folder& oldSet, const Folder& newSet,
                               core::Status (*commit)(platform::FileSystem&)) {
  PowerCutFileSystem start;
  for (const auto& [name, bytes] : oldSet) start.Plant(name, bytes);
  bool sawOld = false;
  bool sawNew = false;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    PowerCutFileSystem files = start;
    files.KillAt(step);
    try {
      testsupport::ExpectOk(commit(files));
    } catch (const testsupport::PowerCut&) {
    }
    if (!files.wasCut()) {
      EXPECT_EQ(files.Now(), newSet);
      ::testing::Test::RecordProperty("killPoints", step - 1);
      break;
    }
    files.Restart();
    Recovery recovery;
    ASSERT_TRUE(testsupport::RecoverAsAtStart(files, recovery).ok());
    Folder after = files.Now();
    EXPECT_TRUE(after == oldSet || after == newSet);
    sawOld = sawOld || after == oldSet;
    sawNew = sawNew || after == newSet;
    // Recovering again changes nothing.
    ASSERT_TRUE(testsupport::RecoverAsAtStart(files, recovery).ok());
    EXPECT_EQ(recovery, Recovery::kNothingToDo);
    EXPECT_EQ(files.Now(), after);
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

TEST(Journal, KilledAtAnyStepAndRecoveredGivesTheOldSetOrTheNew) {
  ExpectOldOrNewAtEveryKill(kOld, kNew, CommitTheChange);
}

// Files kept in lower case are written anew under their own names (the
// writers name them so). The record names them in upper case, as every
// record does, and carrying it out after a kill finds them again: no second
// PELTRANO.001 beside peltrano.001.
TEST(Journal, FilesKeptInLowerCaseAreReplacedUnderTheirNamesAtAnyKill) {
  const Folder oldSet = {{"peltrano.001", "old one\r\n"}, {"Peltrano.Cnf", "old totals\r\n"}, {"peltrano.002", "x"}};
  const Folder newSet = {{"peltrano.001", "new one\r\n"}, {"Peltrano.Cnf", "new totals\r\n"}};
  ExpectOldOrNewAtEveryKill(oldSet, newSet, [](platform::FileSystem& files) {
    store::FolderChange change(files, testsupport::UnheldKey());
    change.Write("peltrano.001", "new one\r\n", 0);
    change.Write("Peltrano.Cnf", "new totals\r\n", 0);
    change.Delete("peltrano.002", 0);
    return change.Commit();
  });
}

// The commit reads the folder's names once for all its files: a name that
// exists as written is still taken before one in another letter case, for
// the renames (at any kill) and for the deletions.
TEST(Journal, ANameAsWrittenIsTakenBeforeOneInAnotherLetterCase) {
  const Folder oldSet = {
      {"PELTRANO.001", "old one\r\n"}, {"peltrano.001", "kept\r\n"}, {"Peltrano.Cnf", "old totals\r\n"}};
  const Folder newSet = {
      {"PELTRANO.001", "new one\r\n"}, {"peltrano.001", "kept\r\n"}, {"Peltrano.Cnf", "new totals\r\n"}};
  ExpectOldOrNewAtEveryKill(oldSet, newSet, [](platform::FileSystem& files) {
    store::FolderChange change(files, testsupport::UnheldKey());
    change.Write("PELTRANO.001", "new one\r\n", 0);
    change.Write("Peltrano.Cnf", "new totals\r\n", 0);
    return change.Commit();
  });
  testsupport::FakeHost host;
  WriteFolder(host, {{"PELTRANO.002", "x"}, {"peltrano.002", "y"}, {"PELTRANO.003", "z"}});
  store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
  change.Delete("PELTRANO.002", 0);
  change.Write("PELTRANO.003", "new\r\n", 0);
  testsupport::ExpectOk(change.Commit());
  EXPECT_EQ(FolderNow(host), (Folder{{"peltrano.002", "y"}, {"PELTRANO.003", "new\r\n"}}));
}

TEST(Journal, OtherFilesOfTheFolderAreLeftAlone) {
  testsupport::FakeHost host;
  Folder others = {{"NEWS.NEW", "a"}, {".PELTRANO.LST.123-0.tmp", "b"}, {"CALLER", "c"}};
  WriteFolder(host, others);
  host.WriteFile("peltrano.001.new", "left by a run that was killed");
  Recovery recovery;
  testsupport::ExpectOk(store::RecoverJournal(host.machine.files(), recovery));
  EXPECT_EQ(recovery, Recovery::kDiscarded);
  EXPECT_EQ(FolderNow(host), others);
}

std::string Line(const std::string& first, const std::string& second) {
  return store::EscapedField(first) + "," + store::EscapedField(second) + "\r\n";
}

// Neither RecoverJournal nor a change's commit carries out any of it: the
// old files and the new ones beside them stay, and nothing is renamed,
// deleted or written.
TEST(Journal, ARecordThisProgramCouldNotHaveWrittenIsObeyedInNothing) {
  const std::string header = Line("PELTRANO.JNL", "1");
  const std::string replace = Line("REPLACE", "PELTRANO.CNF");
  const std::string remove = Line("DELETE", "PELTRANO.001");
  std::vector<std::pair<std::string, std::string>> records = {
      {"END count off", header + replace + remove + Line("END", "1")},
      {"no END line", header + replace + remove},
      {"no first line", replace + remove + Line("END", "2")},
      {"an entry that is no entry", header + replace + "\"DELETE\"\r\n" + Line("END", "2")},
  };
  // Only the CR LF form the program writes: a record with LF-only line
  // ends, a lone CR, or a last line without its end is no record of its.
  const std::string written = store::FormatRecord({{"PELTRANO.CNF"}, {"PELTRANO.001"}});
  std::string lfOnly;
  for (char c : written)
    if (c != '\r') lfOnly += c;
  records.push_back({"LF-only line ends", lfOnly});
  records.push_back({"a lone CR", header + "\"REPLACE\",\r\"PELTRANO.CNF\"\r\n" + Line("END", "1")});
  records.push_back({"no end to its last line", written.substr(0, written.size() - 2)});
  // No longer than the longest record there can be, whatever it holds.
  std::string padded = header;
  std::size_t entries = 0;
  for (; padded.size() <= store::MaxRecordBytes(); ++entries) padded += replace;
  records.push_back({"longer than a record can be", padded + Line("END", std::to_string(entries))});
  // Only the names as the program writes them: peltrano.001 would be a
  // second file beside PELTRANO.001.
  for (const char* name : {"sub/PELTRANO.CNF", "../PELTRANO.CNF", "..", "/tmp/victim", "PELTRANO.JNL", "PELTRANO.ERR",
                           "OTHER.TXT", "peltrano.001", "Peltrano.Cnf", "PELTRANO.cnf"})
    for (const char* verb : {"REPLACE", "DELETE"})
      records.push_back({std::string(verb) + " " + name, header + replace + Line(verb, name) + Line("END", "2")});

  for (const auto& [what, text] : records) {
    SCOPED_TRACE(what);
    PowerCutFileSystem files;
    files.Plant("PELTRANO.CNF", "old totals");
    files.Plant("PELTRANO.CNF.NEW", "new totals");
    files.Plant("PELTRANO.001", "one");
    files.Plant("PELTRANO.JNL", text);
    const Folder before = files.Now();

    Recovery recovery;
    EXPECT_TRUE(store::IsRefusedRecord(store::RecoverJournal(files, recovery)));
    EXPECT_EQ(files.steps(), 0);
    EXPECT_EQ(files.Now(), before);

    {
      store::FolderChange change(files, testsupport::UnheldKey());
      change.Write("PELTRANO.RPT", "report", 0);
      core::Failure refused = testsupport::FailureOf(change.Commit());
      EXPECT_EQ(refused.errorNumber, 75);
      EXPECT_EQ(refused.path, "PELTRANO.JNL");
    }
    EXPECT_EQ(files.Now(), before);
  }
}

// The longest record the program can write (every data file and every
// statistics file at once) is within the bound, and read back whole.
TEST(Journal, TheLongestRecordThereCanBeIsWithinTheBoundAndReadBack) {
  store::CommitRecord all;
  for (const char* own :
       {"PELTRANO.DAT", "PELTRANO.LST", "PELTRANO.BAK", "PELTRANO.CNF", "PELTRANO.RPT", "PELTRANO.POS", "PELTRANO.HST"})
    all.replaced.emplace_back(own);
  for (int number = 0; number < 1000; ++number)
    all.replaced.push_back("PELTRANO." + std::to_string(1000 + number).substr(1));
  const std::string text = store::FormatRecord(all);
  EXPECT_EQ(text.size(), store::MaxRecordBytes());
  EXPECT_EQ(store::MaxRecordBytes(), 26216u);  // the figure docs/data-files.md gives
  store::CommitRecord read = testsupport::Ok(store::ParseRecord(text));
  EXPECT_EQ(read.replaced, all.replaced);
}

TEST(Journal, ARecordThatIsASymbolicLinkIsObeyedInNothing) {
  testsupport::FakeHost host;
  WriteFolder(host, {{"PELTRANO.CNF", "old totals"},
                     {"PELTRANO.CNF.NEW", "new totals"},
                     {"RECORD.TXT", store::FormatRecord({{"PELTRANO.CNF"}, {}})}});
  ASSERT_EQ(symlink("RECORD.TXT", "PELTRANO.JNL"), 0);
  const Folder before = FolderNow(host);
  Recovery recovery;
  EXPECT_TRUE(store::IsRefusedRecord(store::RecoverJournal(host.machine.files(), recovery)));
  EXPECT_EQ(FolderNow(host), before);
  EXPECT_TRUE(std::filesystem::is_symlink("PELTRANO.JNL"));

  // The same in memory, where a link is planted as one.
  PowerCutFileSystem files;
  files.Plant("PELTRANO.CNF.NEW", "new totals");
  files.PlantLink("PELTRANO.JNL");
  EXPECT_TRUE(store::IsRefusedRecord(store::RecoverJournal(files, recovery)));
  EXPECT_EQ(files.steps(), 0);
}

// A link at one of the change's names is neither written through nor
// replaced: the change is refused, and what it had written goes.
TEST(Journal, AChangeOfALinkIsRefusedAndLeavesTheFolderAsItWas) {
  PowerCutFileSystem files;
  files.Plant("PELTRANO.001", "one");
  files.PlantLink("PELTRANO.LST");
  const Folder before = files.Now();
  {
    store::FolderChange change(files, testsupport::UnheldKey());
    change.Write("PELTRANO.001", "new one", 0);
    change.Write("PELTRANO.LST", "list", 0);
    core::Failure failure = testsupport::FailureOf(change.Commit());
    EXPECT_EQ(failure.reason, core::OwnFileFaultReason(platform::OwnFileFault::kSymbolicLink));
    EXPECT_EQ(failure.path, "PELTRANO.LST");
  }
  EXPECT_EQ(files.Now(), before);
}

}  // namespace
