// Every change of the data folder, killed at each of its renames,
// deletions, syncs and writes (strace's fault injection), leaves the folder
// as it was before the change or as the whole change leaves it, never a
// mix, once the next start of the program has done its recovery: the
// statistics runs with and without /I, a new start date (/S) with the run
// that follows it, and in the menu (typed in tmux) the saves of the list,
// a new start date and "Execute this program now". A change killed before
// it counts can be made again as if it had never been tried.
//
// After each kill a "recovery probe" runs the program on a second
// PCBOARD.DAT, PROBE.DAT, whose caller log does not exist: start-up
// finishes or throws away what the killed change left (app/startup.cpp,
// before anything reads the folder), and the run then ends at the missing
// log having changed nothing itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/pcboard_dat.h"
#include "support/process.h"
#include "support/run_fixture.h"
#include "support/tmux_session.h"
#include "support/traced_process.h"

namespace {

using testsupport::CallerLine;
using testsupport::Injection;
using testsupport::kLogoffLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::PcboardDat;
using testsupport::RunPeltranoAt;
using testsupport::RunPeltranoTraced;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::TracedCommand;
using testsupport::TracedRun;

using Files = std::map<std::string, std::string>;  // name -> bytes

const std::string kEarlier = "2026-12-21 10:00:00";  // the run that left the old files
const std::string kToday = "2026-12-22 03:14:15";    // the change and the probes
const std::string kProbeEnd = "NOLOG Unavailable.  Program aborted. [Could be LOCKED].\n";

// JOHN DOE (001), MARY SMITH (002) and ANN LEE (003) are monitored, PETER
// PAN is not. Each monitored user leaves messages before the earlier run
// and after it, so that the change gives every statistics file new counts.
const std::string kFirstCalls =
    LogOf({CallerLine("JOHN DOE"), MessageLine("RIME"), MessageLine("FIDONET"), kLogoffLine, CallerLine("PETER PAN"),
           MessageLine("RIME"), kLogoffLine, CallerLine("MARY SMITH"), MessageLine("INTELEC"), kLogoffLine,
           CallerLine("ANN LEE"), MessageLine("FIDONET"), kLogoffLine});
const std::string kLaterCalls =
    LogOf({CallerLine("JOHN DOE"), MessageLine("INTELEC"), kLogoffLine, CallerLine("MARY SMITH"), MessageLine("RIME"),
           MessageLine("RIME"), kLogoffLine, CallerLine("PETER PAN"), MessageLine("FIDONET"), CallerLine("ANN LEE"),
           MessageLine("MAIN BOARD"), kLogoffLine});

// What is typed at the menu once `waitFor` is on the screen (at once when
// it is empty): the text, then the keys.
struct Step {
  std::string waitFor;
  std::string text;
  std::vector<std::string> keys;  // tmux's names
};
using MenuScript = std::vector<Step>;

// A kind of change: the run that left the old files (over the first calls,
// at the earlier date), the change itself (over the whole log, today; with
// /M typed by `menu`), and the program's files the change gives new
// contents or deletes.
struct Kind {
  const char* name;
  std::vector<std::string> earlier;
  std::vector<std::string> change;
  std::set<std::string> changed;
  MenuScript menu;
};

// Every statistics run adds its new calls to the history too.
const std::set<std::string> kCounts = {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003",
                                       "PELTRANO.CNF", "PELTRANO.RPT", "PELTRANO.HST"};
std::set<std::string> CountsAnd(std::initializer_list<const char*> more) {
  std::set<std::string> names = kCounts;
  names.insert(more.begin(), more.end());
  return names;
}

const std::string kMenuReady = "Enter a User Name into PELTRANO.LST";
const Step kQuit[] = {{"[ QUIT?  Please Confirm ]", "", {"Enter"}}};
MenuScript ThenQuit(MenuScript steps) {
  steps.insert(steps.end(), std::begin(kQuit), std::end(kQuit));
  return steps;
}

const std::vector<Kind> kKinds = {
    {"PlainRun", {}, {}, kCounts, {}},
    {"IncrementalRun", {"/I"}, {"/I"}, CountsAnd({"PELTRANO.POS"}), {}},
    // A new start date erases the statistics; the run that follows in the
    // same invocation is one change with it.
    {"NewStartDateAndRun", {}, {"/S"}, CountsAnd({"PELTRANO.DAT"}), {}},
    {"NewStartDateAndIncrementalRun", {"/I"}, {"/S", "/I"}, CountsAnd({"PELTRANO.DAT", "PELTRANO.POS"}), {}},
    // The history erased, and begun again by the run that follows.
    {"EraseHistoryAndRun", {}, {"/E"}, kCounts, {}},
    // The list is saved when the add dialog ends; the old list becomes
    // PELTRANO.BAK.
    {"MenuAddsAName",
     {},
     {"/M"},
     {"PELTRANO.LST", "PELTRANO.BAK"},
     ThenQuit({{kMenuReady, "", {"Enter"}},
               {"Enter User Name ? ", "alice", {"Enter"}},
               {"Is this correct [Y/n] ? ALICE", "y", {}},
               {"Enter more? [Y/N]", "n", {}},
               {"|  4", "", {"Escape"}}})},
    // The user's statistics file goes with the list's save.
    {"MenuDeletesAName",
     {},
     {"/M"},
     {"PELTRANO.LST", "PELTRANO.BAK", "PELTRANO.002"},
     ThenQuit({{kMenuReady, "", {"Down", "Down", "Down", "Down", "Enter"}},
               {"Enter User Name ? ", "mary smith", {"Enter"}},
               // Escape is typed ahead: the menu reads it once the deletion is done.
               {"Is this correct [Y/n] ? MARY SMITH", "y", {"Escape"}}})},
    // A new start date from the menu erases the statistics and what the
    // runs with /I counted; the report and the history stay.
    {"MenuSetsTheStartDate",
     {"/I"},
     {"/M"},
     {"PELTRANO.DAT", "PELTRANO.001", "PELTRANO.002", "PELTRANO.003", "PELTRANO.CNF", "PELTRANO.POS"},
     ThenQuit({{kMenuReady, "", {"Down", "Down", "Down", "Down", "Down", "Down", "Enter"}},
               {"[ PROCEED? Please Confirm ]", "", {"Enter"}},
               {"Enter Start Date <MM-DD-YEAR> ", "12-15-2026", {"Enter", "Escape"}}})},
    // "Execute this program now": the statistics run, and the program ends.
    {"MenuRunsTheStatistics",
     {},
     {"/M"},
     kCounts,
     {{kMenuReady, "", {"Down", "Down", "Down", "Down", "Down", "Enter"}}}},
};

// The system calls of one kind, each killed at in turn. Writes are many in
// a large change: at most kMostPoints of them are taken, spread over all;
// the menu's are nearly all to the terminal, and are left out.
struct Family {
  const char* name;
  std::vector<std::string> syscalls;
};

const std::vector<Family> kFamilies = {
    {"rename", {"rename", "renameat", "renameat2"}},
    {"unlink", {"unlink", "unlinkat"}},
    {"fsync", {"fsync", "fdatasync", "syncfs", "sync_file_range"}},
    {"write", {"write", "writev", "pwrite64", "pwritev", "pwritev2"}},
};
constexpr int kMostPoints = 48;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The program's own data files; not its error log, lock or menu files.
bool IsDataFile(const std::string& name) {
  std::string upper = Upper(name);
  if (!upper.starts_with("PELTRANO.") || upper.size() != 12) return false;
  std::string extension = upper.substr(9);
  for (const char* own : {"DAT", "LST", "BAK", "CNF", "RPT", "POS", "HST"})
    if (extension == own) return true;
  return std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isdigit(c); });
}

// What only a change on its way leaves: a new file beside its old one, the
// commit record, a temporary file.
bool IsLeftOfAChange(const std::string& name) {
  std::string upper = Upper(name);
  return upper.ends_with(".NEW") || upper == "PELTRANO.JNL" ||
         (name.starts_with(".PELTRANO.") && name.ends_with(".tmp"));
}

Files Snapshot(const TempDir& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
  return files;
}

Files DataFiles(const Files& all) {
  Files data;
  for (const auto& [name, bytes] : all)
    if (IsDataFile(name)) data[name] = bytes;
  return data;
}

// The folder holds exactly `files` again.
// The caller log is the BBS's, which no run changes: it stays the same file
// (PELTRANO.POS and PELTRANO.HST know it by its device and inode too).
void Restore(const TempDir& dir, const Files& files) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename() != "CALLER") std::filesystem::remove_all(entry.path());
  for (const auto& [name, bytes] : files) dir.Write(name, bytes);
}

std::set<std::string> ChangedNames(const Files& before, const Files& after) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : before)
    if (!after.count(name) || after.at(name) != bytes) names.insert(name);
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) names.insert(name);
  return names;
}

// Bytes with their line ends and other control bytes escaped.
std::string Shown(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    if (c == '\r' || c == '\n')
      text += c == '\r' ? "\\r" : "\\n";
    else if (c < 32 || c > 126)
      text += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    else
      text += static_cast<char>(c);
  }
  return text;
}

// How each data file of the folder stands to the old set and the new.
std::string Describe(const Files& old, const Files& fresh, const Files& now) {
  std::set<std::string> names;
  for (const Files* set : {&old, &fresh, &now})
    for (const auto& [name, bytes] : *set) names.insert(name);
  std::string text;
  for (const std::string& name : names) {
    auto in = [&](const Files& set) { return set.count(name) ? &set.at(name) : nullptr; };
    auto same = [](const std::string* one, const std::string* other) {
      return one && other ? *one == *other : one == other;
    };
    const std::string *was = in(old), *willBe = in(fresh), *is = in(now);
    std::string state = same(is, was) && same(is, willBe) ? "unchanged"
                        : same(is, was)                   ? "old"
                        : same(is, willBe)                ? "new"
                                                          : "neither old nor new";
    if (!is)
      state += " (absent)";
    else if (state == "neither old nor new")
      state += ": \"" + Shown(*is) + "\"";
    text += "\n  " + name + ": " + state;
  }
  return text;
}

// The calls of `count` that are killed at: all of them, or kMostPoints
// spread from the first to the last.
std::vector<int> KillPoints(int count) {
  std::vector<int> points;
  if (count <= kMostPoints) {
    for (int n = 1; n <= count; ++n) points.push_back(n);
  } else {
    for (int step = 0; step < kMostPoints; ++step) points.push_back(1 + step * (count - 1) / (kMostPoints - 1));
  }
  return points;
}

// The change, under strace: a statistics run, or the menu in tmux with the
// script typed at it.
TracedRun Change(const Kind& kind, const TempDir& dir, const std::vector<std::string>& traced,
                 const std::optional<Injection>& injection = std::nullopt) {
  std::vector<std::string> arguments = {"/F=PCBOARD.DAT"};
  arguments.insert(arguments.end(), kind.change.begin(), kind.change.end());
  if (kind.menu.empty()) return RunPeltranoTraced(dir.path(), arguments, kToday, traced, injection);
  TracedCommand command(dir.path(), arguments, kToday, traced, injection, true);
  TracedRun run;
  {
    TmuxSession menu(dir.path(), command.argv());
    for (const Step& step : kind.menu) {
      if (!step.waitFor.empty() && !menu.WaitFor(step.waitFor)) break;
      if (!step.text.empty()) menu.Type(step.text);
      if (!step.keys.empty()) menu.Keys(step.keys);
    }
    bool ended = menu.WaitForEnd();
    command.ReadTrace(run);
    if (!ended || run.exitStatus != 0)
      run.err = std::string(ended ? "the menu ended at:\n" : "the menu stopped at:\n") + menu.Screen();
  }
  return run;
}

struct Case {
  Kind kind;
  Family family;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Kind& kind : kKinds)
    for (const Family& family : kFamilies)
      if (kind.menu.empty() || std::string(family.name) != "write") cases.push_back({kind, family});
  return cases;
}

void PrintTo(const Case& at, std::ostream* out) { *out << at.kind.name << " / " << at.family.name; }

// The old set: what the earlier run of `kind` left, an older list's
// backup, and the log grown since. Every file of the folder.
Files OldSet(const Kind& kind, const TempDir& dir) {
  dir.Write("PCBOARD.DAT", PcboardDat({{30, "CALLER"}, {90, "0"}}));
  dir.Write("PROBE.DAT", PcboardDat({{30, "NOLOG"}, {90, "0"}}));
  dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"MARY SMITH\",\"002\"\r\n\"ANN LEE\",\"003\"\r\n");
  dir.Write("PELTRANO.BAK", "\"JOHN DOE\",\"001\"\r\n");
  dir.Write("CALLER", kFirstCalls);
  std::vector<std::string> earlier = {"/F=PCBOARD.DAT"};
  earlier.insert(earlier.end(), kind.earlier.begin(), kind.earlier.end());
  TracedRun first = RunPeltranoAt(dir.path(), earlier, kEarlier);
  EXPECT_EQ(first.exitStatus, 0) << first.err;
  dir.Write("CALLER", kFirstCalls + kLaterCalls);
  return Snapshot(dir);
}

// The start after a change that was cut short: PROBE.DAT's caller log is
// missing, so the start's recovery is all that it changes.
void Probe(const TempDir& dir, const std::string& point) {
  TracedRun probe = RunPeltranoAt(dir.path(), {"/F=PROBE.DAT"}, kToday);
  EXPECT_EQ(probe.exitStatus, 1) << point << ": the probe " << probe.err;
  EXPECT_EQ(probe.err, kProbeEnd + "peltrano: " + dir.path() + "/NOLOG: No such file or directory\n") << point;
}

class CommitKillProcess : public testing::TestWithParam<Case> {};

TEST_P(CommitKillProcess, LeavesTheOldFilesOrTheNewNeverAMix) {
  for (std::string reason : {testsupport::TracedRunSkipReason(), testsupport::TmuxSkipReason()})
    if (!reason.empty()) GTEST_SKIP() << reason;
  const Kind& kind = GetParam().kind;
  const Family& family = GetParam().family;

  TempDir dir;
  const Files before = OldSet(kind, dir);
  const Files old = DataFiles(before);

  // The new set: the whole change, in the same folder (PELTRANO.POS names
  // the caller log by its full path), counting the calls it makes.
  TracedRun whole = Change(kind, dir, family.syscalls);
  ASSERT_EQ(whole.exitStatus, 0) << whole.err;
  ASSERT_FALSE(whole.killed);
  const Files fresh = DataFiles(Snapshot(dir));
  ASSERT_EQ(ChangedNames(old, fresh), kind.changed) << Describe(old, fresh, fresh);
  for (const auto& [name, bytes] : Snapshot(dir)) EXPECT_FALSE(IsLeftOfAChange(name)) << name;

  int points = 0, leftOld = 0, leftNew = 0;
  std::string counts;
  for (const std::string& syscall : family.syscalls) {
    // strace counts the calls it kills at thread by thread (the commit
    // syncs its new files from several threads): the Nth call of the
    // thread that enters N first.
    const int count = whole.callsInOneThread.count(syscall) ? whole.callsInOneThread.at(syscall) : 0;
    if (count > 0) counts += " " + syscall + " x" + std::to_string(count);
    std::vector<int> when = KillPoints(count);
    when.push_back(count + 1);  // past the last: the change runs to its end
    for (int n : when) {
      const std::string point = std::string(kind.name) + ", killed entering " + syscall + " #" + std::to_string(n);
      Restore(dir, before);
      TracedRun run = Change(kind, dir, {}, Injection{syscall, n});
      if (n > count) {
        EXPECT_FALSE(run.killed) << point << ": the uninterrupted change made only " << count;
        EXPECT_EQ(run.exitStatus, 0) << point << ": " << run.err;
        const Files made = DataFiles(Snapshot(dir));
        if (made != fresh) ADD_FAILURE() << point << ": not what the change gives:" << Describe(old, fresh, made);
        break;
      }
      if (!run.killed) {
        ADD_FAILURE() << point << ": not killed (exit status " << run.exitStatus << ") " << run.err;
        continue;
      }
      ++points;
      Probe(dir, point);
      const Files after = Snapshot(dir);
      const Files data = DataFiles(after);
      for (const auto& [name, bytes] : after) EXPECT_FALSE(IsLeftOfAChange(name)) << point << ": " << name << " left";
      if (data == fresh) {
        ++leftNew;
      } else if (data == old) {
        ++leftOld;
        // Nothing else the killed change left stands in the way of making
        // it again.
        TracedRun again = Change(kind, dir, family.syscalls);
        EXPECT_EQ(again.exitStatus, 0) << point << ", made again: " << again.err;
        const Files remade = DataFiles(Snapshot(dir));
        if (remade != fresh) ADD_FAILURE() << point << ", made again:" << Describe(old, fresh, remade);
      } else {
        ADD_FAILURE() << point << ": the folder holds a mix after recovery:" << Describe(old, fresh, data);
      }
    }
  }
  std::cout << "[ points   ] " << kind.name << " / " << family.name << ": " << points << " kill points ("
            << (counts.empty() ? " none made" : counts) << " ), the old files after " << leftOld << ", the new after "
            << leftNew << "\n";
  RecordProperty("kill_points", points);
  // The commit record is put in place by a rename: the kills before it
  // leave the old files, those after it the new.
  if (std::string(family.name) == "rename") {
    EXPECT_GT(leftOld, 0) << "no kill before the commit record";
    EXPECT_GT(leftNew, 0) << "no kill after the commit record";
  }
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.kind.name) + "_" + info.param.family.name;
}

INSTANTIATE_TEST_SUITE_P(CommitKill, CommitKillProcess, testing::ValuesIn(Cases()), CaseName);

// Each rename and each sync of every kind of change fails in turn (EIO,
// strace's fault injection). One before the commit point (PELTRANO.JNL
// renamed into place and the folder synced) makes nothing: "Program
// Aborted", exit status 1, the old set with no new file left, and the
// change made again is made once. One after it leaves the change made: the
// run says so and that the next start completes it (exit status 4, no
// "Program Aborted", the entry at 365), the next start does, and a run
// after that is one run more, never a second of the same.
class CommitFaultProcess : public testing::TestWithParam<Case> {};

// Whether the trace shows a change that ran to its end (its PELTRANO.JNL
// removed) before the call of `syscall` that was made to fail.
bool EarlierChangeFinished(const TracedRun& run, const std::string& syscall) {
  for (const std::string& call : run.returned) {
    if (call.starts_with(syscall + "(") && call.ends_with("(INJECTED)")) return false;
    if (call.starts_with("unlink") && call.find("\"PELTRANO.JNL\"") != std::string::npos && call.ends_with(" = 0"))
      return true;
  }
  return false;
}

TEST_P(CommitFaultProcess, BeforeTheCommitPointNothingIsMadeAfterItTheChangeIsMadeAndSaysSo) {
  for (std::string reason : {testsupport::TracedRunSkipReason(), testsupport::TmuxSkipReason()})
    if (!reason.empty()) GTEST_SKIP() << reason;
  const Kind& kind = GetParam().kind;
  const Family& family = GetParam().family;
  const bool renames = std::string(family.name) == "rename";

  TempDir dir;
  const Files before = OldSet(kind, dir);
  const Files old = DataFiles(before);
  TracedRun whole = Change(kind, dir, family.syscalls);
  ASSERT_EQ(whole.exitStatus, 0) << whole.err;
  const Files fresh = DataFiles(Snapshot(dir));
  // One run more after the change (a menu's script is made for the old set).
  std::optional<Files> oneMore;
  if (kind.menu.empty()) {
    Change(kind, dir, family.syscalls);
    oneMore = DataFiles(Snapshot(dir));
  }

  int failedBefore = 0, failedAfter = 0;
  for (const std::string& syscall : family.syscalls) {
    // strace counts the calls it fails thread by thread (see the kill test).
    const int count = whole.callsInOneThread.count(syscall) ? whole.callsInOneThread.at(syscall) : 0;
    for (int n = 1; n <= count; ++n) {
      const std::string point = std::string(kind.name) + ", " + syscall + " #" + std::to_string(n) + " failing";
      Restore(dir, before);
      TracedRun run = Change(kind, dir, {"unlink", "unlinkat"}, Injection{syscall, n, "EIO"});
      // strace counts the calls of each thread apart: a call that no thread
      // made n times failed nowhere.
      if (std::none_of(run.returned.begin(), run.returned.end(), [&](const std::string& call) {
            return call.starts_with(syscall + "(") && call.ends_with("(INJECTED)");
          })) {
        EXPECT_EQ(run.exitStatus, 0) << point << ": nothing failed, " << run.err;
        continue;
      }
      const bool made = run.exitStatus == 4;
      // The menu changes the folder more than once: a failure in a later
      // change leaves the earlier one made, which is the whole change here.
      const bool earlierMade = EarlierChangeFinished(run, syscall);
      const Files& unchanged = earlierMade ? fresh : old;
      const std::string errorLog = dir.Exists("PELTRANO.ERR") ? dir.Read("PELTRANO.ERR") : "";
      // The menu's last lines are on its terminal, which tmux may have
      // cleared when the program ended: its entry in PELTRANO.ERR tells.
      const bool shown = kind.menu.empty();
      if (made) {
        ++failedAfter;
        if (shown) {
          EXPECT_NE(run.err.find("The change of the data folder is made, but "), std::string::npos) << point << run.err;
          EXPECT_NE(run.err.find(renames ? "renaming " : "syncing the data folder"), std::string::npos)
              << point << run.err;
          EXPECT_EQ(run.err.find("Program Aborted"), std::string::npos) << point << run.err;
        }
        EXPECT_NE(errorLog.find("at Program Line 365 "), std::string::npos) << point << errorLog;
      } else {
        ++failedBefore;
        EXPECT_EQ(run.exitStatus, 1) << point << ": " << run.err;
        if (shown) {
          EXPECT_NE(run.err.find("Program Aborted"), std::string::npos) << point << run.err;
          EXPECT_EQ(run.err.find("is made"), std::string::npos) << point << run.err;
        }
        EXPECT_EQ(errorLog.find("at Program Line 365 "), std::string::npos) << point << errorLog;
        // Rolled back at once, before any next start.
        const Files now = Snapshot(dir);
        if (DataFiles(now) != unchanged)
          ADD_FAILURE() << point << ": not the set before the change:" << Describe(old, fresh, DataFiles(now));
        for (const auto& [name, bytes] : now) EXPECT_FALSE(IsLeftOfAChange(name)) << point << ": " << name << " left";
      }
      Probe(dir, point);
      const Files recovered = DataFiles(Snapshot(dir));
      for (const auto& [name, bytes] : Snapshot(dir)) EXPECT_FALSE(IsLeftOfAChange(name)) << point << ": " << name;
      if (recovered != (made ? fresh : unchanged))
        ADD_FAILURE() << point << ": after the next start not the " << (made ? "new" : "old")
                      << " set:" << Describe(old, fresh, recovered);
      if (!made && !earlierMade) {
        TracedRun again = Change(kind, dir, family.syscalls);
        EXPECT_EQ(again.exitStatus, 0) << point << ", made again: " << again.err;
        const Files remade = DataFiles(Snapshot(dir));
        if (remade != fresh) ADD_FAILURE() << point << ", made again:" << Describe(old, fresh, remade);
      } else if (oneMore) {
        TracedRun again = Change(kind, dir, family.syscalls);
        EXPECT_EQ(again.exitStatus, 0) << point << ", run again: " << again.err;
        if (DataFiles(Snapshot(dir)) != *oneMore) ADD_FAILURE() << point << ": a run after it is not one run more";
      }
    }
  }
  std::cout << "[ faults   ] " << kind.name << " / " << family.name << ": " << failedBefore
            << " before the commit point, " << failedAfter << " after it\n";
  // The record's own rename and the folder sync after it come before the
  // point; the renames of the new files and the syncs after them, after.
  EXPECT_GT(failedBefore, 0);
  EXPECT_GT(failedAfter, 0);
}

std::vector<Case> RenamesAndSyncs() {
  std::vector<Case> cases;
  for (const Case& at : Cases())
    if (std::string(at.family.name) == "rename" || std::string(at.family.name) == "fsync") cases.push_back(at);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(CommitFault, CommitFaultProcess, testing::ValuesIn(RenamesAndSyncs()), CaseName);

// The first of two quoted texts ("rename(\"a\", \"b\") = 0"), or the last.
std::string Quoted(const std::string& call, bool last) {
  std::size_t end = last ? call.rfind('"') : call.find('"') + 1;
  std::size_t begin = last ? call.rfind('"', end - 1) + 1 : end;
  if (!last) end = call.find('"', begin);
  return call.substr(begin, end - begin);
}

// The path of an fsync that succeeded ("fsync(3</x/PELTRANO.001.NEW>) = 0"),
// or empty.
std::string SyncedPath(const std::string& call) {
  if (!call.starts_with("fsync(") && !call.starts_with("fdatasync(")) return {};
  if (!call.ends_with(") = 0")) return {};
  std::size_t begin = call.find('<'), end = call.rfind('>');
  return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                : call.substr(begin + 1, end - begin - 1);
}

// On the real disk, as the trace shows: every new file is synced before
// the record's rename, and the folder between that rename and the first
// rename of a new file.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class CommitOrderProcess : public testing::TestWithParam<Kind> {};

TEST_P(CommitOrderProcess, EachNewFileIsSyncedBeforeTheRecordAndTheFolderBeforeTheFirstRenameOfANewFile) {
  for (std::string reason : {testsupport::TracedRunSkipReason(), testsupport::TmuxSkipReason()})
    if (!reason.empty()) GTEST_SKIP() << reason;
  const Kind& kind = GetParam();
  TempDir dir;
  OldSet(kind, dir);
  TracedRun run = Change(kind, dir, {"fsync", "fdatasync", "rename", "renameat", "renameat2"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  const std::vector<std::string>& calls = run.returned;
  auto isRename = [](const std::string& call) { return call.starts_with("rename") && call.ends_with(" = 0"); };
  std::size_t record = calls.size();
  for (std::size_t i = 0; i < calls.size() && record == calls.size(); ++i)
    if (isRename(calls[i]) && Quoted(calls[i], true) == "PELTRANO.JNL") record = i;
  ASSERT_LT(record, calls.size()) << "no rename of the commit record";
  std::size_t firstNew = calls.size();
  int newFiles = 0;
  for (std::size_t i = record + 1; i < calls.size(); ++i) {
    if (!isRename(calls[i]) || !Quoted(calls[i], false).ends_with(".NEW")) continue;
    ++newFiles;
    firstNew = std::min(firstNew, i);
    const std::string synced = folder + "/" + Quoted(calls[i], false);
    bool before = false;
    for (std::size_t j = 0; j < record; ++j) before = before || SyncedPath(calls[j]) == synced;
    EXPECT_TRUE(before) << synced << " renamed without a sync before the record";
  }
  EXPECT_GT(newFiles, 0);
  bool folderSynced = false;
  for (std::size_t i = record + 1; i < firstNew; ++i) folderSynced = folderSynced || SyncedPath(calls[i]) == folder;
  EXPECT_TRUE(folderSynced) << "the folder is not synced between the record's rename and the first new file's";
}

INSTANTIATE_TEST_SUITE_P(CommitOrder, CommitOrderProcess, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

}  // namespace
