// Counting each line once in a sysop's hands, with the whole program: a
// folder kept with /I stays so whatever the command line says, a moved log
// is counted on, a signal ends every wait, inputs that would block or run
// for ever hold nobody up, and line numbers go on from run to run.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lock_file.h"
#include "support/background_process.h"
#include "support/process.h"

extern char** environ;

namespace {

using testsupport::BackgroundPeltrano;
using testsupport::RunPeltrano;
using testsupport::TempDir;

const std::string kDone = "Done!  See PELTRANO.RPT for statistics.\n";
const std::string kAborted = "Program Aborted; See PELTRANO.ERR for details.\n";
const std::string kOneModeNote =
    "Peltrano: this data folder counts each caller-log line once (it holds PELTRANO.POS), so this run counted "
    "with /I too; /S starts the statistics over and ends that.\n";

std::string Caller(const std::string& name) { return "12-20-26 (08:14) " + name + " (SPRINGFIELD, IL)  Node 1\r\n"; }
std::string Message(const std::string& label) { return "      Message Left: " + label + " #1003 (To: ALL)\r\n"; }
const std::string kOff = "      Off Normally (08:59)\r\n";
const std::string kSeparator = std::string(79, '*') + "\r\n";

// A PCBOARD.DAT whose caller log (line 30) is `log`.
std::string PcboardDat(const std::string& log) {
  std::string pcboard;
  for (int line = 1; line <= 95; ++line) pcboard += (line == 30 ? log : line == 90 ? "0" : "x") + std::string("\r\n");
  return pcboard;
}

// A data folder with one node, PCB/PCBOARD.DAT naming PCB/CALLER.
struct Bbs {
  TempDir dir;
  Bbs() {
    Node("PCB");
    dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"MARY SMITH\",\"002\"\r\n");
  }
  void Node(const std::string& folder) const {
    dir.Write(folder + "/PCBOARD.DAT", PcboardDat("C:\\" + folder + "\\CALLER"));
  }
  std::vector<std::string> Arguments(const std::vector<std::string>& more, const std::string& node = "PCB") const {
    std::vector<std::string> arguments = {"/F=C:\\" + node + "\\PCBOARD.DAT"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  testsupport::ProcessResult Run(const std::vector<std::string>& more, const std::string& node = "PCB") const {
    return RunPeltrano(dir.path(), Arguments(more, node));
  }
  std::string Folder() const { return std::filesystem::canonical(dir.path()).string(); }
  // What the runs leave that counts.
  std::map<std::string, std::string> Counts() const {
    std::map<std::string, std::string> files;
    for (const auto& name : dir.Names())
      if (name.starts_with("PELTRANO.") && name != "PELTRANO.LCK" && name != "PELTRANO.DAT" && name != "PELTRANO.LST")
        files[name] = dir.Read(name);
    return files;
  }
};

// The counts alone: how far each log was read is left out (PELTRANO.POS,
// and the history's note of each log, which names the log by its path).
std::map<std::string, std::string> WithoutPositions(std::map<std::string, std::string> counts) {
  counts.erase("PELTRANO.POS");
  if (auto history = counts.find("PELTRANO.HST"); history != counts.end()) {
    std::string rows;
    std::istringstream lines(history->second);
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("\"LOG\",")) rows += line + "\n";
    history->second = rows;
  }
  return counts;
}

std::map<std::string, std::string> WholeRun(const std::string& log) {
  Bbs whole;
  whole.dir.Write("PCB/CALLER", log);
  auto result = whole.Run({});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return WithoutPositions(whole.Counts());
}

std::string ErrorEntry(int errorNumber, int location) {
  return "Peltrano Error " + std::to_string(errorNumber) + " at Program Line " + std::to_string(location) + " ";
}

// The sysop ran the program without /I in a folder kept with /I: by hand,
// from an old crontab line. It counts with /I all the same, says so, and
// only /S makes the folder one of plain runs again.
TEST(CountOnceProcess, AFolderKeptWithICountsWithIWhateverTheCommandLineSays) {
  Bbs bbs;
  const std::string first = Caller("JOHN DOE") + Message("RIME") + kOff;
  const std::string more = Caller("JOHN DOE") + Message("FIDONET") + kOff;
  bbs.dir.Write("PCB/CALLER", first);
  auto result = bbs.Run({"/I"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 1\"\r\n");

  result = bbs.Run({});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, kDone);
  EXPECT_EQ(result.err, kOneModeNote);
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 1\"\r\n");  // not 2

  bbs.dir.Write("PCB/CALLER", first + more);
  result = bbs.Run({});
  EXPECT_EQ(result.err, kOneModeNote);
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(first + more));

  // /S starts over: the log is counted whole once more, and nothing is
  // remembered, so the next run without /I is a plain run. (The reset is
  // made on the day of the log's calls, which the new start date bounds.)
  result = RunPeltrano(bbs.dir.path(), bbs.Arguments({"/S"}), "2026-12-20 03:14:15");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(bbs.dir.Exists("PELTRANO.POS"));
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 1\"\r\n\"FIDONET\",\" 1\"\r\n");
  result = bbs.Run({});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 2\"\r\n\"FIDONET\",\" 2\"\r\n");
}

// The sysop renamed the BBS folder and corrected PCBOARD.DAT: the log there
// is the one counted, and counting goes on where it stopped.
TEST(CountOnceProcess, AMovedLogIsCountedOnWhereItStopped) {
  Bbs bbs;
  const std::string first = Caller("JOHN DOE") + Message("RIME") + kOff + Caller("MARY SMITH") + Message("RIME");
  const std::string more = Message("FIDONET") + kOff + Caller("JOHN DOE") + Message("INTELEC");
  bbs.dir.Write("PCB/CALLER", first);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  std::filesystem::rename(bbs.dir.path() + "/PCB", bbs.dir.path() + "/BBS");
  bbs.Node("BBS");
  bbs.dir.Write("BBS/CALLER", first + more);
  auto result = bbs.Run({"/I"}, "BBS");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "Moved caller log: " + bbs.Folder() + "/BBS/CALLER is " + bbs.Folder() +
                            "/PCB/CALLER, moved; counting goes on at line 6.\n" + kDone);
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(first + more));
  std::string positions = bbs.dir.Read("PELTRANO.POS");
  EXPECT_EQ(positions.find("/PCB/CALLER"), std::string::npos) << positions;
  EXPECT_NE(positions.find("/BBS/CALLER\",\"" + std::to_string(first.size() + more.size()) + "\",\"9\""),
            std::string::npos)
      << positions;
  // Known by its path from now on: nothing new, nothing said.
  result = bbs.Run({"/I"}, "BBS");
  EXPECT_EQ(result.out, kDone);
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(first + more));
}

// Two nodes whose logs begin alike over more than their first 4 KiB and
// end alike over more than their last KiB, both moved: each is known as
// itself, by its whole counted part.
TEST(CountOnceProcess, TwoMovedLogsThatBeginAndEndAlikeAreNotTakenForOneAnother) {
  Bbs bbs;
  std::string head, tail;
  while (head.size() < 5000) head += kSeparator + Caller("SOMEONE ELSE") + Message("RIME") + kOff;
  while (tail.size() < 2000) tail += kSeparator + Caller("ANYONE ELSE") + kOff;
  const std::string node1 = head + Caller("JOHN DOE") + Message("RIME") + kOff + tail;
  const std::string node2 = head + Caller("JOHN DOE") + Message("FIDO") + kOff + tail;
  ASSERT_EQ(node1.size(), node2.size());
  for (const char* node : {"NODE1", "NODE2"}) bbs.Node(node);
  bbs.dir.Write("NODE1/CALLER", node1);
  bbs.dir.Write("NODE2/CALLER", node2);
  for (const char* node : {"NODE1", "NODE2"}) ASSERT_EQ(bbs.Run({"/I"}, node).exitStatus, 0);
  const auto counted = bbs.Counts();
  for (const char* node : {"NODE1", "NODE2"}) {
    std::filesystem::rename(bbs.dir.path() + "/" + node, bbs.dir.path() + "/MOVED" + node);
    bbs.Node(std::string("MOVED") + node);
  }
  // The second node first: the first node's entry comes first in PELTRANO.POS.
  for (const char* node : {"NODE2", "NODE1"}) {
    auto result = bbs.Run({"/I"}, std::string("MOVED") + node);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "Moved caller log: " + bbs.Folder() + "/MOVED" + node + "/CALLER is " + bbs.Folder() + "/" +
                              node + "/CALLER, moved; counting goes on at line " +
                              std::to_string(std::count(node1.begin(), node1.end(), '\n') + 1) + ".\n" + kDone)
        << node;
  }
  auto after = bbs.Counts();
  EXPECT_EQ(WithoutPositions(after), WithoutPositions(counted));
}

std::string Waiting(const std::string& folder) {
  return "peltrano: another Peltrano is working in " + folder + "; waiting up to 60 seconds ..\n";
}

// systemd's stop, Ctrl-C, a closed terminal, while the run waits for a
// folder that another holds: the run ends at once, long before the wait's
// 60 seconds, with the signal's exit status and its entry, changing nothing.
TEST(CountOnceProcess, ASignalEndsTheWaitForTheFolderAtOnce) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Bbs bbs;
    bbs.dir.Write("PCB/CALLER", Caller("JOHN DOE") + Message("RIME"));
    auto before = bbs.Counts();
    std::unique_ptr<platform::LockFile> holder;
    ASSERT_EQ(platform::LockFile::TryLock(bbs.dir.path() + "/PELTRANO.LCK", holder).outcome,
              platform::LockFile::Outcome::kAcquired);
    BackgroundPeltrano run(bbs.dir.path(), bbs.Arguments({"/I"}));
    ASSERT_TRUE(run.WaitForErr(Waiting(bbs.Folder()))) << run.ErrSoFar();
    run.Send(signal);
    // Well within the wait's 60 seconds, with the lock still held.
    auto result = run.Wait(std::chrono::seconds(30));
    EXPECT_EQ(result.exitStatus, 128 + signal) << "signal " << signal << ": " << result.err;
    EXPECT_EQ(result.err, Waiting(bbs.Folder()) + kAborted + "peltrano: " + bbs.Folder() + ": ended by signal " +
                              std::to_string(signal) + "\n");
    std::string log = bbs.dir.Read("PELTRANO.ERR");
    EXPECT_NE(log.find(ErrorEntry(128 + signal, 900)), std::string::npos) << log;
    auto after = bbs.Counts();
    after.erase("PELTRANO.ERR");
    EXPECT_EQ(after, before) << "signal " << signal;
  }
}

// PCBOARD.DAT a FIFO that nobody writes: the run waits in its open, but
// holds no lock, so another run in the folder goes on; a signal ends the
// waiting one.
TEST(CountOnceProcess, AnInputThatWaitsInItsOpenHoldsUpNoOtherRun) {
  struct Case {
    const char* what;
    const char* fifo;
    int signal;
  };
  for (const Case& c : {Case{"SIGINT", "PCB/PCBOARD.DAT", SIGINT}, Case{"SIGTERM", "PCB/PCBOARD.DAT", SIGTERM}}) {
    Bbs bbs;
    bbs.Node("NODE2");
    bbs.dir.Write("NODE2/CALLER", Caller("JOHN DOE") + Message("RIME"));
    std::filesystem::remove(bbs.dir.path() + "/" + c.fifo);
    ASSERT_EQ(mkfifo((bbs.dir.path() + "/" + c.fifo).c_str(), 0600), 0);
    BackgroundPeltrano blocked(bbs.dir.path(), bbs.Arguments({}));
    ASSERT_TRUE(blocked.WaitForKernelWait({"fifo", "partner"})) << c.what;
    auto other = bbs.Run({}, "NODE2");
    EXPECT_EQ(other.exitStatus, 0) << c.what << ": " << other.err;
    EXPECT_EQ(other.err, "") << c.what;  // it did not wait for the folder
    EXPECT_EQ(bbs.dir.Read("PELTRANO.001"), "\"RIME\",\" 1\"\r\n") << c.what;
    blocked.Send(c.signal);
    auto result = blocked.Wait();
    EXPECT_EQ(result.exitStatus, 128 + c.signal) << c.what << ": " << result.err;
    std::string log = bbs.dir.Read("PELTRANO.ERR");
    EXPECT_NE(log.find(ErrorEntry(128 + c.signal, 900)), std::string::npos) << c.what << log;
  }
}

// /dev/zero never ends, and the read of a FIFO or a socket may never
// return: each as the caller log is refused, by name, before anything is
// read or changed, in every run; the run ends at once, with no writer
// needed to let it go.
TEST(CountOnceProcess, ADeviceAFifoOrASocketAsTheCallerLogIsRefusedAtOnce) {
  struct Case {
    const char* what;
    std::string kind;
    std::function<std::string(Bbs&)> make;  // the caller log's path
  };
  const std::vector<Case> cases = {
      {"a device", "a device", [](Bbs&) { return std::string("/dev/zero"); }},
      {"a FIFO", "a FIFO",
       [](Bbs& bbs) {
         std::string path = bbs.dir.path() + "/PCB/CALLER";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
       }},
      {"a socket", "a socket",
       [](Bbs& bbs) {
         std::string path = bbs.dir.path() + "/PCB/CALLER";
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
         close(fd);
         return path;
       }},
  };
  for (const Case& c : cases)
    for (std::vector<std::string> more : {std::vector<std::string>{}, {"/I"}}) {
      Bbs bbs;
      const std::string log = c.make(bbs);
      bbs.dir.Write("PCB/PCBOARD.DAT", PcboardDat(log));
      testsupport::BackgroundPeltrano run(bbs.dir.path(), bbs.Arguments(more));
      auto result = run.Wait(std::chrono::seconds(10));
      ASSERT_EQ(result.exitStatus, 1) << c.what << ": " << result.err;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "The caller log " + log + " is " + c.kind +
                                ", not a file; nothing was read or changed.\nProgram Aborted; See PELTRANO.ERR for "
                                "details.\npeltrano: " +
                                log + ": " + c.kind + ", not a regular file\n")
          << c.what;
      EXPECT_NE(bbs.dir.Read("PELTRANO.ERR").find("Peltrano Error 75 at Program Line 315 "), std::string::npos)
          << c.what;
      auto counts = bbs.Counts();
      counts.erase("PELTRANO.ERR");
      EXPECT_EQ(counts, (std::map<std::string, std::string>{})) << c.what;
    }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A file whose size stat gives as 0 has content all the same (/proc): /I
// counts what can be read, to its end.
TEST(CountOnceProcess, ICountsAFileToItsEndWhateverItsSizeSays) {
  struct stat info {};
  ASSERT_EQ(stat("/proc/version", &info), 0);
  ASSERT_EQ(info.st_size, 0) << "this host's /proc gives sizes";
  const std::string content = Slurp("/proc/version");
  ASSERT_FALSE(content.empty());
  ASSERT_EQ(content.back(), '\n');
  Bbs bbs;
  bbs.dir.Write("PCB/PCBOARD.DAT", PcboardDat("/proc/version"));
  auto result = bbs.Run({"/I"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  std::string positions = bbs.dir.Read("PELTRANO.POS");
  EXPECT_NE(positions.find("\"LOG\",\"/proc/version\",\"" + std::to_string(content.size()) + "\",\"1\","),
            std::string::npos)
      << positions;
}

// The sysop ran /I before entering any name: the run says what that
// means.
TEST(CountOnceProcess, TheFirstRunWithIFindingNobodyMonitoredSaysWhatThatMeans) {
  const std::string note =
      "Peltrano: this first run with /I found nobody monitored: the caller-log lines it counted are counted for "
      "nobody, and the lines counted from now on count only for the names in PELTRANO.LST. Enter the names (/M) "
      "before the first run with /I; /S /I starts over.\n";
  Bbs bbs;
  std::filesystem::remove(bbs.dir.path() + "/PELTRANO.LST");
  bbs.dir.Write("PCB/CALLER", Caller("JOHN DOE") + Message("RIME"));
  auto result = bbs.Run({"/I"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.err.find(note), std::string::npos) << result.err;
  // Said of the first run only; and a first run with names says nothing.
  result = bbs.Run({"/I"});
  EXPECT_EQ(result.err.find("this first run with /I"), std::string::npos) << result.err;
  Bbs named;
  named.dir.Write("PCB/CALLER", Caller("JOHN DOE") + Message("RIME"));
  EXPECT_EQ(named.Run({"/I"}).err, "");
}

// Line numbers of a run with /I count from the log's first line, not from
// where the run began: in PELTRANO.POS and in "Choked at line".
TEST(CountOnceProcess, LineNumbersGoOnFromTheLinesCountedBefore) {
  Bbs bbs;
  const std::string first = Caller("JOHN DOE") + Message("RIME") + kOff;  // lines 1 to 3
  bbs.dir.Write("PCB/CALLER", first);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  // MARY SMITH's statistics cannot be read: the run fails at her caller line.
  bbs.dir.Write("PCB/CALLER", first + kSeparator + Caller("MARY SMITH") + Message("RIME"));
  std::filesystem::create_directory(bbs.dir.path() + "/PELTRANO.002");
  auto result = bbs.Run({"/I"});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  std::string log = bbs.dir.Read("PELTRANO.ERR");
  EXPECT_NE(log.find("Choked at line 5 in C:\\PCB\\CALLER\r\n"), std::string::npos) << log;
  std::filesystem::remove(bbs.dir.path() + "/PELTRANO.002");
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  std::string positions = bbs.dir.Read("PELTRANO.POS");
  EXPECT_NE(positions.find("/PCB/CALLER\",\"" +
                           std::to_string(first.size() + kSeparator.size() + Caller("MARY SMITH").size() +
                                          Message("RIME").size()) +
                           "\",\"6\","),
            std::string::npos)
      << positions;
}

// A Ctrl-Z where a line begins ends the log, also right after lines that
// begin with six blanks read while no monitored call is open, and also
// with a full block of bytes after it.
TEST(CountOnceProcess, ACtrlZAfterSixBlankLinesEndsTheLog) {
  const std::string log = Caller("SOMEONE ELSE") + Message("RIME") + Message("RIME") + Message("RIME") + "\x1a" +
                          std::string(100, 'x') + "\r\n" + Caller("JOHN DOE") + Message("RIME");
  for (std::vector<std::string> more : {std::vector<std::string>{}, {"/I"}}) {
    Bbs bbs;
    bbs.dir.Write("PCB/CALLER", log);
    auto result = bbs.Run(more);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, kDone);
    EXPECT_FALSE(bbs.dir.Exists("PELTRANO.ERR"));
    EXPECT_FALSE(bbs.dir.Exists("PELTRANO.001"));  // JOHN DOE's call lies after the end
  }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

void Append(const Bbs& bbs, const std::string& name, const std::string& bytes) {
  std::ofstream(bbs.dir.path() + "/" + name, std::ios::binary | std::ios::app) << bytes;
}

// A log longer than its first 4 KiB (what the head check covers), then
// whole calls: logs put together from these count as their sum.
const std::string kFirst = [] {
  std::string log;
  while (log.size() < 5000) log += kSeparator + Caller("SOMEONE ELSE") + Message("RIME") + kOff;
  return log + Caller("JOHN DOE") + Message("RIME") + kOff + Caller("MARY SMITH") + Message("RIME") + kOff;
}();
const std::string kMore = Caller("JOHN DOE") + Message("FIDONET") + kOff;
const std::string kOther = Caller("MARY SMITH") + Message("INTELEC") + kOff;

// After a run with /I counted kFirst from PCB/CALLER: what the sysop did,
// the node whose PCBOARD.DAT the next run is given, what that run says
// (standard output and error), and the one log whose whole run the counts
// then equal. Nothing is counted twice, nothing new is lost.
struct SecondPath {
  const char* what;
  std::function<void(const Bbs&)> change;
  const char* node;
  std::string said;
  std::string whole;
};

void ExpectCountedOnce(const SecondPath& c) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", kFirst);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0) << c.what;
  c.change(bbs);
  auto result = bbs.Run({"/I"}, c.node);
  EXPECT_EQ(result.exitStatus, 0) << c.what << ": " << result.err;
  std::string said = result.out + result.err;
  for (std::size_t at; (at = said.find(bbs.Folder())) != std::string::npos;) said.replace(at, bbs.Folder().size(), "");
  EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(c.whole)) << c.what;
  // Known from now on: a run over the same bytes counts nothing more, and
  // what the BBS adds is counted once.
  result = bbs.Run({"/I"}, c.node);
  EXPECT_EQ(result.out, kDone) << c.what;
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(c.whole)) << c.what;
  Append(bbs, std::string(c.node) + "/CALLER", kOther);
  result = bbs.Run({"/I"}, c.node);
  EXPECT_EQ(result.out + result.err, kDone) << c.what;
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(c.whole + kOther)) << c.what;
}

TEST(CountOnceProcess, ALogUnderASecondPathOrPutBackIsCountedOnce) {
  const std::vector<SecondPath> cases = {
      {"the BBS's folder renamed",
       [](const Bbs& bbs) {
         fs::rename(bbs.dir.path() + "/PCB", bbs.dir.path() + "/BBS");
         bbs.Node("BBS");
         Append(bbs, "BBS/CALLER", kMore);
       },
       "BBS", "Moved caller log: /BBS/CALLER is /PCB/CALLER, moved; counting goes on at line", kFirst + kMore},
      {"the same file under a second path (a hard link)",
       [](const Bbs& bbs) {
         bbs.Node("BBS");
         fs::create_hard_link(bbs.dir.path() + "/PCB/CALLER", bbs.dir.path() + "/BBS/CALLER");
         Append(bbs, "PCB/CALLER", kMore);
       },
       "BBS",
       "Peltrano: the caller log /BBS/CALLER is the file counted as /PCB/CALLER (the same file under another "
       "path); counting goes on at line",
       kFirst + kMore},
      {"a backup put back: shorter, with the same first bytes",
       [](const Bbs& bbs) {
         Append(bbs, "PCB/CALLER", kMore);
         ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
         bbs.dir.Write("PCB/CALLER", kFirst);
       },
       "PCB",
       "Peltrano: the caller log /PCB/CALLER is shorter than the part counted of it and begins with it (cut short, "
       "or an older copy put back): nothing of it is counted again, and counting goes on at its end, line",
       kFirst + kMore},
      {"rotated: new first bytes",
       [](const Bbs& bbs) { bbs.dir.Write("PCB/CALLER", kOther + kFirst.substr(kOther.size())); }, "PCB",
       "New caller log: /PCB/CALLER is counted from its start.", kFirst + kOther + kFirst.substr(kOther.size())},
  };
  for (const SecondPath& c : cases) ExpectCountedOnce(c);
}

// The same for a backup of a log of some MiB, known as a piece of the part
// counted by its checkpoints, beside the entry of another node's log (other
// first bytes): that entry's checkpoints, which no run of this log can
// need, are not held, and are written back as they were.
TEST(CountOnceProcess, ABackupOfALargeLogPutBackIsKnownByItsCheckpoints) {
  auto grown = [](std::string log) {
    while (log.size() < 2 * 1048576 + 5000) log += kSeparator + Caller("SOMEONE ELSE") + Message("RIME") + kOff;
    return log;
  };
  const std::string big = grown(kFirst);
  Bbs bbs;
  bbs.Node("NODE2");
  bbs.dir.Write("NODE2/CALLER", grown(kSeparator + Caller("ANYONE") + kOff));
  ASSERT_EQ(bbs.Run({"/I"}, "NODE2").exitStatus, 0);
  bbs.dir.Write("PCB/CALLER", big);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  Append(bbs, "PCB/CALLER", kMore);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  auto node2 = [&] {
    std::string positions = bbs.dir.Read("PELTRANO.POS");
    std::size_t at = positions.find("/NODE2/CALLER\"");
    return at == std::string::npos ? std::string() : positions.substr(at, positions.find("\r\n", at) - at);
  };
  const std::string node2Entry = node2();
  ASSERT_GT(node2Entry.size(), 16u);  // with its two checkpoints
  bbs.dir.Write("PCB/CALLER", big);
  auto result = bbs.Run({"/I"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.err.find("is shorter than the part counted of it and begins with it"), std::string::npos)
      << result.err;
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(big + kMore));
  EXPECT_EQ(node2(), node2Entry);
}

// The board copied to a new folder while the old one stays: the copy is
// not taken for a moved log. It goes on where the original stood, the
// original keeps its own entry, and each counts what is added to it.
TEST(CountOnceProcess, ACopyWhoseOriginalIsStillThereIsNotTakenForAMovedLog) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", kFirst);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  bbs.Node("COPY");
  fs::copy_file(bbs.dir.path() + "/PCB/CALLER", bbs.dir.path() + "/COPY/CALLER");
  Append(bbs, "COPY/CALLER", kMore);
  auto result = bbs.Run({"/I"}, "COPY");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, kDone);
  EXPECT_EQ(result.err, "Peltrano: the caller log " + bbs.Folder() + "/COPY/CALLER begins with the part counted of " +
                            bbs.Folder() + "/PCB/CALLER, which is still there: it is counted as a copy, on from line " +
                            std::to_string(std::count(kFirst.begin(), kFirst.end(), '\n') + 1) +
                            ", and each keeps a count of its own.\n");
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(kFirst + kMore));
  Append(bbs, "PCB/CALLER", kOther);
  result = bbs.Run({"/I"});
  EXPECT_EQ(result.out, kDone);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(kFirst + kMore + kOther));
  const std::string positions = bbs.dir.Read("PELTRANO.POS");
  for (const char* node : {"/PCB/CALLER\",\"", "/COPY/CALLER\",\""})
    EXPECT_NE(positions.find(node), std::string::npos) << positions;
  const std::string history = bbs.dir.Read("PELTRANO.HST");
  for (const char* node : {"/PCB/CALLER\",\"", "/COPY/CALLER\",\""})
    EXPECT_NE(history.find(node), std::string::npos) << history;
}

// The history's note of a log follows it as PELTRANO.POS's entry does: the
// call going on where the last run stopped keeps the month of its caller
// line, and the old path leaves no note behind.
TEST(CountOnceProcess, TheHistoryFollowsAMovedLogWithTheCallGoingOn) {
  Bbs bbs;
  const std::string first = kFirst + "11-20-26 (08:14) MARY SMITH (SPRINGFIELD, IL)  Node 1\r\n" + Message("RIME");
  bbs.dir.Write("PCB/CALLER", first);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  fs::rename(bbs.dir.path() + "/PCB", bbs.dir.path() + "/BBS");
  bbs.Node("BBS");
  Append(bbs, "BBS/CALLER", Message("FIDONET") + kOff);
  auto result = bbs.Run({"/I"}, "BBS");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");  // no message without a readable date
  const std::string history = bbs.dir.Read("PELTRANO.HST");
  EXPECT_NE(history.find("\"MONTH\",\"2026-11\",\"MARY SMITH\",\"FIDONET\",\"1\"\r\n"), std::string::npos) << history;
  EXPECT_EQ(history.find("/PCB/CALLER"), std::string::npos) << history;
  EXPECT_NE(history.find("/BBS/CALLER"), std::string::npos) << history;
}

// A bind mount shows the same file under a second path. It needs a mount
// namespace of the test's own (root, or a user namespace).
TEST(CountOnceProcess, ALogUnderABindMountIsTheSameLog) {
  Bbs bbs;
  bbs.dir.Write("PCB/CALLER", kFirst);
  ASSERT_EQ(bbs.Run({"/I"}).exitStatus, 0);
  bbs.Node("MNT");
  bbs.dir.Write("MNT/CALLER", "");  // the mount point
  Append(bbs, "PCB/CALLER", kMore);
  // As RunPeltrano gives it: a sanitized build under faketime would not start.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry)
    if (!std::string(*entry).starts_with("ASAN_OPTIONS=")) environment.push_back(*entry);
  const char* asanOptions = getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") +
                        (asanOptions && *asanOptions ? ":" : "") + "verify_asan_link_order=0");
  auto probe = testsupport::SpawnAndWait(bbs.dir.path(), {"/usr/bin/unshare", "-m", "/bin/true"}, environment);
  if (probe.exitStatus != 0) GTEST_SKIP() << "no mount namespace here: " << probe.err;
  std::string command = "mount --bind PCB/CALLER MNT/CALLER && exec /usr/bin/faketime -f '@2026-12-22 03:14:15' " +
                        std::string(PELTRANO_BINARY) + " '/F=C:\\MNT\\PCBOARD.DAT' /I";
  auto result = testsupport::SpawnAndWait(
      bbs.dir.path(), {"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c", command}, environment);
  if (result.err.find("mount:") == 0) GTEST_SKIP() << "bind mounts are not permitted here: " << result.err;
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "Peltrano: the caller log " + bbs.Folder() + "/MNT/CALLER is the file counted as " +
                            bbs.Folder() + "/PCB/CALLER (the same file under another path); counting goes on at line " +
                            std::to_string(std::count(kFirst.begin(), kFirst.end(), '\n') + 1) + ".\n");
  EXPECT_EQ(WithoutPositions(bbs.Counts()), WholeRun(kFirst + kMore));
}

}  // namespace
