// The printer: the printout goes to the spooler as one raw job through lp,
// here a stand-in on PATH. What lp writes never reaches this program's own
// output, which in the menu is the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/process_services.h"
#include "support/process.h"

namespace {

// Runs the job with `dir` first on PATH (alone on it when `dirOnly`, so that
// no lp of the machine is found after it) and standard output and error
// going to `dir`/own-output; the printer's result.
int PrintWith(const testsupport::TempDir& dir, const std::string& bytes, bool dirOnly) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (dirOnly ? dir.path() : dir.path() + ":" + path).c_str(), 1);
  std::fflush(stdout);
  std::fflush(stderr);
  int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
  int own = open((dir.path() + "/own-output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(own, STDOUT_FILENO);
  dup2(own, STDERR_FILENO);
  close(own);
  int result = platform::SpoolerPrinter().PrintJob(bytes);
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedOut);
  close(savedErr);
  setenv("PATH", path.c_str(), 1);
  return result;
}

void WriteLp(const testsupport::TempDir& dir, const std::string& body) {
  std::string script = dir.path() + "/lp";
  std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

TEST(SpoolerPrinter, HowTheSpoolerEndsGivesThePrintersResult) {
  struct Case {
    const char* lp;  // nullptr: no lp on PATH but a file that cannot be run
    int result;
  };
  const Case cases[] = {
      {"echo \"$@\" >\"$(dirname \"$0\")/args\"; cat >\"$(dirname \"$0\")/job\"; echo 'request id is lp-1'", 0},
      {"cat >/dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1", 57},
      {"echo 'lp: refused' >&2; exit 1", 57},
      {"kill -KILL $$", 57},
      {nullptr, 24},
  };
  const std::string job = std::string("\x1b\xcd line\r\n\f\r\n", 12);
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    if (c.lp)
      WriteLp(dir, c.lp);
    else
      dir.Write("lp", "not a program\n");
    EXPECT_EQ(PrintWith(dir, job, c.lp == nullptr), c.result) << (c.lp ? c.lp : "no lp");
    EXPECT_EQ(dir.Read("own-output"), "") << (c.lp ? c.lp : "no lp");
    if (c.result == 0) {
      EXPECT_EQ(dir.Read("job"), job);
      EXPECT_EQ(dir.Read("args"), "-o raw\n");
    }
  }
}

}  // namespace
