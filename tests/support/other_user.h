#pragma once
// Runs a piece of a test as a user other than the owner of the files it
// made, so that permissions are real: as nobody:nogroup in a child process
// when the test runs as root, in this process otherwise (a file its owner
// made unreadable is unreadable to the owner too).
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/process.h"

namespace testsupport {

// The value `work` returns (0 to 255), or -1 when the child could not run.
inline int AsOtherUser(const std::function<int()>& work) {
  if (!RunningAsRoot()) return work();
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    _exit(work() & 0xff);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
