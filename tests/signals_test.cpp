// What SIGINT, SIGTERM and SIGHUP do while the program waits on something
// other than a line read or a key: a pause, the DOS shell.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/process_services.h"
#include "support/process.h"

namespace {

// The program's handlers, for one test; the defaults come back afterwards.
struct ProgramSignalHandlers {
  ProgramSignalHandlers() {
    platform::ClearPendingSignal();
    platform::InstallSignalHandlers();
  }
  ~ProgramSignalHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) std::signal(signal, SIG_DFL);
    platform::ClearPendingSignal();
  }
};

int ShellSending(const char* signalName) {
  testsupport::TempDir dir;
  std::string script = dir.path() + "/shell";
  std::ofstream(script) << "#!/bin/sh\nkill -" << signalName << " $PPID\nexit 0\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  setenv("COMSPEC", script.c_str(), 1);
  platform::InteractiveShell shell;
  int result = shell.RunInteractiveShell();
  unsetenv("COMSPEC");
  EXPECT_EQ(result, 0);
  return platform::PendingSignal();
}

TEST(Signals, CtrlCTypedInTheDosShellIsTheShellsNotTheProgramsToEnd) {
  ProgramSignalHandlers handlers;
  EXPECT_EQ(ShellSending("INT"), 0);
  EXPECT_EQ(ShellSending("QUIT"), 0);
  // SIGTERM is still for the program: it ends at its next key wait.
  EXPECT_EQ(ShellSending("TERM"), SIGTERM);
}

TEST(Signals, ASignalCutsAPauseShort) {
  ProgramSignalHandlers handlers;
  // The "signal" arrives by a timer, in this thread, during the pause.
  std::signal(SIGALRM, [](int) { platform::NoteSignal(SIGTERM); });
  itimerval timer{};
  timer.it_value.tv_usec = 50'000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  auto start = std::chrono::steady_clock::now();
  platform::SystemClock clock;
  platform::SleepingPauser(clock).PauseSeconds(60);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(30));
  EXPECT_EQ(platform::PendingSignal(), SIGTERM);
}

}  // namespace
