// SIGTERM, SIGINT and SIGHUP in the middle of a statistics run, sent to the
// built program from outside: it ends with 128 + n, PELTRANO.ERR names the
// signal and the caller-log line, and no file is left half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/nothing_lost.h"
#include "support/process.h"
#include "support/traced_process.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string Call(int number) {
  return std::string(79, '*') + "\r\n12-20-26 (08:14) " + (number % 40 == 0 ? "JOHN DOE" : "SOMEONE ELSE") +
         " (SPRINGFIELD, IL)  Node 1 @ 9600 bps\r\n      Message Left: CONF" + std::to_string(number % 5) +
         " #1003 (To: ALL)\r\n      Off Normally (08:59)\r\n";
}

struct Bbs {
  testsupport::TempDir dir;
  Bbs() {
    std::string pcboard;
    for (int line = 1; line <= 95; ++line) pcboard += (line == 30 ? "CALLER" : "x") + std::string("\r\n");
    dir.Write("PCBOARD.DAT", pcboard);
    dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
    dir.Write("PELTRANO.001", "\"CONF1\",\" 4\"\r\n");
    dir.Write("PELTRANO.CNF", "\"CONF1\",\" 4\"\r\n");
    dir.Write("PELTRANO.RPT", "the previous report\r\n");
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

// The program running in the background, headless.
class Running {
 public:
  explicit Running(const std::string& folder) {
    std::string binary = PELTRANO_BINARY;
    std::string argument = "/F=PCBOARD.DAT";
    char* argv[] = {binary.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ);
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Running() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Send(int signal) { kill(pid_, signal); }
  // Whether the program comes to wait in a kernel function whose name holds
  // one of `names`, as /proc's wchan shows it.
  bool ComesToWaitIn(const std::vector<std::string>& names) const {
    for (int attempt = 0; attempt < 2000; ++attempt) {
      std::ifstream wchan("/proc/" + std::to_string(pid_) + "/wchan");
      std::string where;
      std::getline(wchan, where);
      for (const std::string& name : names)
        if (where.find(name) != std::string::npos) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  // Whether the program comes to wait in the open of a FIFO for its writer
  // (the kernel's wait, as /proc shows it).
  bool WaitsForAWriter() const { return ComesToWaitIn({"partner", "fifo"}); }
  // Whether it comes to wait in a read of a pipe for more.
  bool WaitsForMore() const { return ComesToWaitIn({"pipe_read"}); }
  // The exit status (128 + n for a signal that killed it), or -1 when it
  // did not end within the time.
  int Wait(std::chrono::seconds limit = 20s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

// The writing end of a FIFO, opened once the program has opened the other.
int OpenWriter(const std::string& fifo) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, 0);
      return fd;
    }
    std::this_thread::sleep_for(10ms);
  }
  return -1;
}

// An input that its writer is still writing (PCBOARD.DAT fed by a pipe
// here; a caller log that is a FIFO is refused): the program has read what
// there is and waits for more when the signal comes.
TEST(SignalProcess, ASignalWhileTheRunWaitsForAnInputEndsItCleanly) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Bbs bbs;
    std::filesystem::remove(bbs.Path("PCBOARD.DAT"));
    ASSERT_EQ(mkfifo(bbs.Path("PCBOARD.DAT").c_str(), 0600), 0);
    Running program(bbs.dir.path());
    int writer = OpenWriter(bbs.Path("PCBOARD.DAT"));
    ASSERT_GE(writer, 0) << "the program never opened PCBOARD.DAT";
    const std::string lines = "x\r\nx\r\nx\r\n";
    ASSERT_EQ(write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ASSERT_TRUE(program.WaitsForMore()) << "the program never came to wait for more of PCBOARD.DAT";
    program.Send(signal);
    int status = program.Wait();
    close(writer);
    EXPECT_EQ(status, 128 + signal) << "signal " << signal;
    std::string log = bbs.dir.Read("PELTRANO.ERR");
    std::string entry = "Peltrano Error " + std::to_string(128 + signal) + " at Program Line 900 ";
    EXPECT_NE(log.find(entry), std::string::npos) << log;
    // The totals and the report are written only at the end of a run.
    EXPECT_EQ(bbs.dir.Read("PELTRANO.CNF"), "\"CONF1\",\" 4\"\r\n");
    EXPECT_EQ(bbs.dir.Read("PELTRANO.RPT"), "the previous report\r\n");
  }
}

// PCBOARD.DAT a FIFO nobody has opened yet: the program waits in the open
// itself, and a signal there ends it as one anywhere else does (it was
// taken for a file that could not be opened, exit status 1).
TEST(SignalProcess, ASignalWhileTheOpenOfAnInputWaitsEndsItCleanly) {
  Bbs bbs;
  std::filesystem::remove(bbs.Path("PCBOARD.DAT"));
  ASSERT_EQ(mkfifo(bbs.Path("PCBOARD.DAT").c_str(), 0600), 0);
  Running program(bbs.dir.path());
  ASSERT_TRUE(program.WaitsForAWriter()) << "the program never came to open PCBOARD.DAT";
  program.Send(SIGTERM);
  EXPECT_EQ(program.Wait(), 143);
  std::string log = bbs.dir.Read("PELTRANO.ERR");
  EXPECT_NE(log.find("Peltrano Error 143 at Program Line 900 "), std::string::npos) << log;
  EXPECT_EQ(bbs.dir.Read("PELTRANO.CNF"), "\"CONF1\",\" 4\"\r\n");
  EXPECT_EQ(bbs.dir.Read("PELTRANO.RPT"), "the previous report\r\n");
}

// Every file the run writes is whole: a pair file of complete lines.
void ExpectWholePairFile(const std::string& content, const std::string& name) {
  EXPECT_TRUE(testsupport::Counts(content).has_value()) << name << ":\n" << content;
}

// The moments of a run over `dir` where a signal injected by strace
// lands: each read of the caller log and each rename, as the system call
// and which of that call's entries it is (from 1), in order.
struct Moments {
  std::vector<testsupport::Injection> reads, renames;
};
Moments MomentsOfARun(const std::string& dir) {
  const std::vector<std::string> reads = {"read", "pread64"}, renames = {"rename", "renameat", "renameat2"};
  std::vector<std::string> traced = reads;
  traced.insert(traced.end(), renames.begin(), renames.end());
  testsupport::TracedRun run = testsupport::RunPeltranoTraced(dir, {"/F=PCBOARD.DAT"}, "2026-12-22 03:14:15", traced);
  std::map<std::string, int> entered;
  Moments moments;
  for (const std::string& call : run.returned) {
    std::string name = call.substr(0, call.find('('));
    int number = ++entered[name];
    if (std::find(renames.begin(), renames.end(), name) != renames.end())
      moments.renames.push_back({name, number, {}, "TERM"});
    else if (call.find("/CALLER>") != std::string::npos)
      moments.reads.push_back({name, number, {}, "TERM"});
  }
  return moments;
}

// A long caller log and SIGTERM at each kind of moment of the run: as the
// scan begins, in its middle and at its end, and at each rename of the
// commit. The run either finished (0) or ended by the signal with the old
// totals, and no file is half written.
TEST(SignalProcess, ASignalAtAnyMomentOfALongRunLeavesEveryFileWhole) {
  if (std::string reason = testsupport::TracedRunSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  std::string log;
  for (int call = 0; call < 40000; ++call) log += Call(call);
  Bbs bbs;
  bbs.dir.Write("CALLER", log);
  Moments run = MomentsOfARun(bbs.dir.path());
  const std::vector<testsupport::Injection>& reads = run.reads;
  ASSERT_GE(reads.size(), 3u) << "the log was read in fewer pieces than the test needs";
  ASSERT_FALSE(run.renames.empty());
  std::vector<testsupport::Injection> moments = {reads.front(), reads[reads.size() / 2], reads.back()};
  moments.insert(moments.end(), run.renames.begin(), run.renames.end());
  for (const testsupport::Injection& moment : moments) {
    SCOPED_TRACE(moment.syscall + " " + std::to_string(moment.when));
    Bbs signalled;
    signalled.dir.Write("CALLER", log);
    testsupport::TracedRun traced =
        testsupport::RunPeltranoTraced(signalled.dir.path(), {"/F=PCBOARD.DAT"}, "2026-12-22 03:14:15", {}, moment);
    EXPECT_TRUE(traced.exitStatus == 0 || traced.exitStatus == 143) << traced.exitStatus << traced.err;
    ExpectWholePairFile(signalled.dir.Read("PELTRANO.001"), "PELTRANO.001");
    ExpectWholePairFile(signalled.dir.Read("PELTRANO.CNF"), "PELTRANO.CNF");
    for (const std::string& name : signalled.dir.Names())
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
    if (traced.exitStatus == 143) {
      EXPECT_EQ(signalled.dir.Read("PELTRANO.CNF"), "\"CONF1\",\" 4\"\r\n");
      EXPECT_NE(signalled.dir.Read("PELTRANO.ERR").find("Peltrano Error 143 at Program Line 900 "), std::string::npos);
    }
    // A signal while the log is read always ends the run there.
    if (moment.syscall.find("rename") == std::string::npos) {
      EXPECT_EQ(traced.exitStatus, 143);
    }
  }
}

// A run opens the caller log once, with /I or without, and reads all of it
// through that open file: a log removed or rotated while the run reads it
// is read as one file (tests/caller_log_once_test.cpp shows what it gives).
TEST(CallerLogProcess, ARunOpensTheCallerLogOnce) {
  if (std::string reason = testsupport::TracedRunSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  std::string log;
  for (int call = 0; call < 400; ++call) log += Call(call);
  Bbs bbs;
  bbs.dir.Write("CALLER", log);
  static const std::regex kOpenOfTheLog(R"(^open(at2?)?\(.*"([^"]*/)?CALLER")");
  // The second run with /I finds the log's entry and its history's note.
  const std::vector<std::vector<std::string>> runs = {
      {"/F=PCBOARD.DAT"}, {"/F=PCBOARD.DAT", "/I"}, {"/F=PCBOARD.DAT", "/I"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    testsupport::TracedRun run =
        testsupport::RunPeltranoTraced(bbs.dir.path(), arguments, "2026-12-22 03:14:15", {"open", "openat", "openat2"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    int opens = 0;
    for (const std::string& call : run.returned)
      if (std::regex_search(call, kOpenOfTheLog)) ++opens;
    EXPECT_EQ(opens, 1);
  }
}

}  // namespace
