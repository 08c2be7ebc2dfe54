// The DOS shell's command interpreter: how it ends is the sysop's business;
// only one that cannot be started is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/process_services.h"
#include "support/process.h"

namespace {

int ShellResult(const std::string& program) {
  setenv("COMSPEC", program.c_str(), 1);
  int result = platform::InteractiveShell().RunInteractiveShell();
  unsetenv("COMSPEC");
  return result;
}

TEST(InteractiveShell, TheShellsOwnExitStatusIsNoFailure) {
  testsupport::TempDir dir;
  struct Case {
    const char* body;
    int result;
  };
  const Case cases[] = {
      {"exit 0", 0},   {"exit 1", 0},        {"NOSUCHCOMMANDEXIT 2>/dev/null\nexit", 0},  // exit passes on 127
      {"exit 127", 0}, {"kill -KILL $$", 0},
  };
  int number = 0;
  for (const Case& c : cases) {
    std::string script = dir.path() + "/shell" + std::to_string(++number);
    std::ofstream(script) << "#!/bin/sh\n" << c.body << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EXPECT_EQ(ShellResult(script), c.result) << c.body;
  }
}

TEST(InteractiveShell, AnInterpreterThatCannotBeStartedIsFileNotFound) {
  testsupport::TempDir dir;
  dir.Write("PLAIN", "not a program\n");  // not executable
  EXPECT_EQ(ShellResult(dir.path() + "/MISSING"), platform::err::kFileNotFound);
  EXPECT_EQ(ShellResult(dir.path() + "/PLAIN"), platform::err::kFileNotFound);
  EXPECT_EQ(ShellResult("NO-SUCH-SHELL-ON-PATH"), platform::err::kFileNotFound);
}

TEST(InteractiveShell, ABareNameIsLookedForOnThePath) {
  testsupport::TempDir dir;
  std::string script = dir.path() + "/MYSHELL";
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
  EXPECT_EQ(ShellResult("MYSHELL"), 0);
  setenv("PATH", path.c_str(), 1);
}

// A POSIX sh reads the file ENV names; this interpreter reads it as one
// would, then says what it found. EXIT goes back, and the sysop's own ENV
// (expanded as the shell expands it) is read and handed on unchanged.
TEST(InteractiveShell, APosixShellGetsExitAndKeepsTheSysopsStartFile) {
  testsupport::TempDir dir;
  dir.Write(".shrc", "FROM_RC=read\n");
  std::string script = dir.path() + "/POSIXSH";
  std::ofstream(script) << "#!/bin/sh\n. \"$ENV\"\nprintf '%s|%s' \"${ENV-unset}\" \"${FROM_RC-}\" >\"$HOME/seen\"\n"
                           "EXIT 0\necho EXIT-missing >\"$HOME/seen\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", dir.path().c_str(), 1);
  struct Case {
    const char* env;  // nullptr: unset
    std::string seen;
  };
  const Case cases[] = {
      {nullptr, "unset|"},
      {"${HOME}/.shrc", "${HOME}/.shrc|read"},
      {"/no/such/it's rc", "/no/such/it's rc|"},
  };
  for (const Case& c : cases) {
    if (c.env)
      setenv("ENV", c.env, 1);
    else
      unsetenv("ENV");
    EXPECT_EQ(ShellResult(script), 0);
    EXPECT_EQ(dir.Read("seen"), c.seen) << (c.env ? c.env : "unset");
  }
  unsetenv("ENV");
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
