#pragma once
// The whole program under strace, for tests that kill it at a chosen
// system call: strace counts the calls a run makes, and can send the
// program SIGKILL as it enters the Nth call of one of them (its fault
// injection), so that a kill lands at the same point on every machine.
//
// The date is faked with libfaketime preloaded into the program itself,
// never through the faketime wrapper: a wrapper that is killed leaves its
// semaphore in /dev/shm, and a later wrapper that gets the same process
// number cannot start. The library leaves such objects too when the
// program is killed; the runner removes them.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Why traced runs cannot be made here (strace or libfaketime missing);
// empty when they can.
std::string TracedRunSkipReason();

struct TracedRun {
  // The program's exit status, or 128 + the signal that ended it.
  int exitStatus = -1;
  bool killed = false;  // ended by the injected SIGKILL
  pid_t programPid = 0;
  // How often the program entered each traced system call.
  std::map<std::string, int> calls;
  std::string out;
  std::string err;
};

struct Injection {
  std::string syscall;  // such as "rename"
  int when = 0;         // SIGKILL on entering its when-th call (from 1)
};

// Runs the built peltrano in `dir` with `arguments` at `fakeTime`
// ("2026-12-22 03:14:15"), standard input from /dev/null, under strace
// tracing `traced` (and the injection's system call), killed as the
// injection says when one is given.
TracedRun RunPeltranoTraced(const std::string& dir, const std::vector<std::string>& arguments,
                            const std::string& fakeTime, const std::vector<std::string>& traced,
                            const std::optional<Injection>& injection = std::nullopt);

// The same run without strace.
TracedRun RunPeltranoAt(const std::string& dir, const std::vector<std::string>& arguments,
                        const std::string& fakeTime);

}  // namespace testsupport
