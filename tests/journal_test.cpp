// The journal's changes take effect together: cut short at any step and
// recovered, the folder holds the old set of files or the new one.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/host.h"
#include "store/journal.h"
#include "support/fake_host.h"

namespace {

using store::JournalChange;
using store::Recovery;

struct Death {};

// The host's files until the `dieAt`th step that changes something, which
// throws as if the process had been killed there: streams in flight are
// abandoned, not cleaned up, so their temporary files stay as a SIGKILL
// leaves them (until this object goes, after the test has looked).
class DyingFileSystem : public platform::FileSystem {
 public:
  explicit DyingFileSystem(platform::FileSystem& inner, int dieAt) : inner_(inner), left_(dieAt) {}
  int steps = 0;
  std::vector<std::unique_ptr<platform::OutputStream>> abandoned;

  void Step() {
    ++steps;
    if (left_-- == 0) throw Death{};
  }

  class Stream : public platform::OutputStream {
   public:
    Stream(DyingFileSystem& owner, std::unique_ptr<platform::OutputStream> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    // An abandoned stream is kept, unfinished, until the file system goes:
    // destroying it would clean up what a killed process leaves behind.
    ~Stream() override {
      if (abandoned_) owner_.abandoned.push_back(std::move(inner_));
    }
    int Write(const char* data, std::size_t size) override { return Guard([&] { return inner_->Write(data, size); }); }
    int Commit() override { return Guard([&] { return inner_->Commit(); }); }

   private:
    template <typename F>
    int Guard(F step) {
      try {
        owner_.Step();
      } catch (const Death&) {
        abandoned_ = true;
        throw;
      }
      return step();
    }
    DyingFileSystem& owner_;
    std::unique_ptr<platform::OutputStream> inner_;
    bool abandoned_ = false;
  };

  int OpenInput(const std::string& p, std::unique_ptr<platform::InputStream>& s) override {
    return inner_.OpenInput(p, s);
  }
  int WriteNew(const std::string& p, std::unique_ptr<platform::OutputStream>& s) override {
    return WriteNewDurable(p, "", s);
  }
  int WriteNewDurable(const std::string& p, const std::string& modeOf,
                      std::unique_ptr<platform::OutputStream>& s) override {
    Step();
    std::unique_ptr<platform::OutputStream> inner;
    if (int error = inner_.WriteNewDurable(p, modeOf, inner)) return error;
    s = std::make_unique<Stream>(*this, std::move(inner));
    return 0;
  }
  int OpenAppend(const std::string& p, std::unique_ptr<platform::OutputStream>& s) override {
    return inner_.OpenAppend(p, s);
  }
  int Remove(const std::string& p) override { return Step(), inner_.Remove(p); }
  int Rename(const std::string& f, const std::string& t) override { return Step(), inner_.Rename(f, t); }
  int SyncFolder(const std::string& f) override { return Step(), inner_.SyncFolder(f); }
  bool Exists(const std::string& p) override { return inner_.Exists(p); }
  bool IsDirectory(const std::string& p) override { return inner_.IsDirectory(p); }
  std::vector<std::string> ListNames(const std::string& d) override { return inner_.ListNames(d); }
  int SizeOf(const std::string& p, std::uint64_t& size) override { return inner_.SizeOf(p, size); }
  int OpenInputRange(const std::string& p, std::uint64_t o, std::uint64_t e,
                     std::unique_ptr<platform::InputStream>& s) override {
    return inner_.OpenInputRange(p, o, e, s);
  }

 private:
  platform::FileSystem& inner_;
  int left_;
};

using Folder = std::map<std::string, std::string>;

Folder FolderNow(testsupport::FakeHost& host) {
  Folder folder;
  for (const auto& name : platform::TheHost().files().ListNames("")) folder[name] = host.ReadFile(name);
  return folder;
}

const Folder kOld = {{"PELTRANO.001", "old one\r\n"}, {"PELTRANO.CNF", "old totals\r\n"}, {"PELTRANO.002", "x"}};
const Folder kNew = {{"PELTRANO.001", "new one\r\n"}, {"PELTRANO.CNF", "new totals\r\n"},
                     {"PELTRANO.POS", "counted\r\n"}};
const std::vector<JournalChange> kChanges = {{"PELTRANO.001", "new one\r\n"},
                                             {"PELTRANO.CNF", "new totals\r\n"},
                                             {"PELTRANO.POS", "counted\r\n"},
                                             {"PELTRANO.002", std::nullopt}};

void WriteFolder(testsupport::FakeHost& host, const Folder& folder) {
  for (const auto& [name, bytes] : folder) host.WriteFile(name, bytes);
}

TEST(Journal, ReplacesWritesAndDeletesTogetherAndLeavesNothingBehind) {
  testsupport::FakeHost host;
  WriteFolder(host, kOld);
  EXPECT_FALSE(store::CommitChanges(platform::TheHost().files(), kChanges));
  EXPECT_EQ(FolderNow(host), kNew);
  Recovery recovery;
  EXPECT_FALSE(store::RecoverJournal(platform::TheHost().files(), recovery));
  EXPECT_EQ(recovery, Recovery::kNothingToDo);
}

TEST(Journal, CutShortAtAnyStepAndRecoveredGivesTheOldSetOrTheNew) {
  testsupport::FakeHost host;
  platform::FileSystem& real = platform::TheHost().files();
  DyingFileSystem counting(real, -1);
  WriteFolder(host, kOld);
  ASSERT_FALSE(store::CommitChanges(counting, kChanges));
  const int steps = counting.steps;
  bool sawOld = false;
  bool sawNew = false;
  for (int dieAt = 0; dieAt < steps; ++dieAt) {
    for (const auto& name : real.ListNames("")) real.Remove(name);
    WriteFolder(host, kOld);
    DyingFileSystem dying(real, dieAt);
    EXPECT_THROW(store::CommitChanges(dying, kChanges), Death) << dieAt;
    Recovery recovery;
    ASSERT_FALSE(store::RecoverJournal(real, recovery)) << dieAt;
    Folder after = FolderNow(host);
    EXPECT_TRUE(after == kOld || after == kNew) << "cut at step " << dieAt << " of " << steps;
    sawOld = sawOld || after == kOld;
    sawNew = sawNew || after == kNew;
    // Recovering again changes nothing.
    ASSERT_FALSE(store::RecoverJournal(real, recovery));
    EXPECT_EQ(recovery, Recovery::kNothingToDo) << dieAt;
    EXPECT_EQ(FolderNow(host), after) << dieAt;
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

TEST(Journal, ADamagedCommitRecordCountsAsNeverCommitted) {
  testsupport::FakeHost host;
  WriteFolder(host, kOld);
  host.WriteFile("PELTRANO.CNF.NEW", "new totals\r\n");
  host.WriteFile("PELTRANO.JNL", "\"PELTRANO.JNL\",\"1\"\r\n\"REPLACE\",\"PELTRANO.CNF\"\r\n");  // no END
  Recovery recovery;
  EXPECT_FALSE(store::RecoverJournal(platform::TheHost().files(), recovery));
  EXPECT_EQ(recovery, Recovery::kDiscarded);
  EXPECT_EQ(FolderNow(host), kOld);
}

TEST(Journal, OtherFilesOfTheFolderAreLeftAlone) {
  testsupport::FakeHost host;
  Folder others = {{"NEWS.NEW", "a"}, {".PELTRANO.LST.123-0.tmp", "b"}, {"CALLER", "c"}};
  WriteFolder(host, others);
  host.WriteFile("peltrano.001.new", "left by a run that was killed");
  Recovery recovery;
  EXPECT_FALSE(store::RecoverJournal(platform::TheHost().files(), recovery));
  EXPECT_EQ(recovery, Recovery::kDiscarded);
  EXPECT_EQ(FolderNow(host), others);
}

}  // namespace
