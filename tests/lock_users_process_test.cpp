// The lock file shared by two users who can both write the data folder:
// the sysop (root here) and a BBS account that cron runs Peltrano as.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/lock_file.h"
#include "support/process.h"

namespace {

using namespace std::chrono_literals;

constexpr int kNobody = 65534;

// The program as the user nobody, headless, in `dir`: its exit status.
int RunAsNobody(const std::string& dir, const std::string& errFile) {
  std::string command = "cd '" + dir + "' && setpriv --reuid=" + std::to_string(kNobody) +
                        " --regid=" + std::to_string(kNobody) + " --clear-groups " + PELTRANO_BINARY +
                        " /F=PCBOARD.DAT /I </dev/null >/dev/null 2>'" + errFile + "'";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Log(int calls) {
  std::string log;
  for (int call = 0; call < calls; ++call)
    log += "12-20-26 (08:14) JOHN DOE (SPRINGFIELD, IL)\r\n      Message Left: RIME #1 (To: ALL)\r\n";
  return log;
}

TEST(LockUsersProcess, AnotherUserLocksTheLockFileThatRootMadeAndWaitsForRoot) {
  if (geteuid() != 0 || system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "needs root and setpriv";
  testsupport::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  std::string pcboard;
  for (int line = 1; line <= 95; ++line) pcboard += (line == 30 ? "CALLER" : "x") + std::string("\r\n");
  dir.Write("PCBOARD.DAT", pcboard);
  dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
  dir.Write("CALLER", Log(3));
  mode_t previous = umask(022);
  auto first = testsupport::RunPeltrano(dir.path(), {"/F=PCBOARD.DAT", "/I"});
  umask(previous);
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  struct stat info {};
  ASSERT_EQ(stat((dir.path() + "/PELTRANO.LCK").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);  // nobody may only read it
  EXPECT_EQ(info.st_uid, 0u);
  // The sysop lets the BBS account write the data files (a file this user
  // may not write is never replaced); the lock file stays root's, 0644.
  for (const std::string& name : dir.Names())
    if (name != "PELTRANO.LCK") {
      ASSERT_EQ(chmod((dir.path() + "/" + name).c_str(), 0666), 0) << name;
    }

  dir.Write("CALLER", Log(5));
  const std::string errFile = dir.path() + ".nobody.err";
  EXPECT_EQ(RunAsNobody(dir.path(), errFile), 0) << Slurp(errFile);
  EXPECT_EQ(dir.Read("PELTRANO.001"), "\"RIME\",\" 5\"\r\n");

  // While root holds the lock, nobody's run waits, and goes on once it is free.
  std::unique_ptr<platform::LockFile> held;
  ASSERT_EQ(platform::LockFile::TryLock(dir.path() + "/PELTRANO.LCK", held).outcome,
            platform::LockFile::Outcome::kAcquired);
  dir.Write("CALLER", Log(6));
  int status = -1;
  std::thread nobody([&] { status = RunAsNobody(dir.path(), errFile); });
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(dir.Read("PELTRANO.001"), "\"RIME\",\" 5\"\r\n");
  held.reset();
  nobody.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.Read("PELTRANO.001"), "\"RIME\",\" 6\"\r\n");
  EXPECT_NE(Slurp(errFile).find("peltrano: another Peltrano is working in "), std::string::npos) << Slurp(errFile);
  std::remove(errFile.c_str());
}

}  // namespace
