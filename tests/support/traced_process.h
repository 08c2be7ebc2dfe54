#pragma once
// The whole program under strace, for tests that kill it at a chosen
// system call: strace counts the calls a run makes, and can send the
// program SIGKILL as it enters the Nth call of one of them (its fault
// injection), so that a kill lands at the same point on every machine.
//
// The date is faked with libfaketime preloaded into the program itself,
// never through the faketime wrapper: a wrapper that is killed leaves its
// semaphore in /dev/shm, and a later wrapper that gets the same process
// number cannot start. Left to itself the library makes such a semaphore
// and shared memory in the program too (with writes and unlinks of its
// own among the calls counted, and objects left behind by a kill); here
// each run is given ones made for it, removed after it.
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
  // How often the program entered each traced system call, in all its
  // threads, and in the thread that entered it most: strace counts an
  // injection's calls thread by thread.
  std::map<std::string, int> calls;
  std::map<std::string, int> callsInOneThread;
  // The traced calls in the order they returned, each as "name(arguments)
  // = result", descriptors with their paths ("fsync(3</tmp/x/PELTRANO.001.NEW>)
  // = 0"), those of every thread.
  std::vector<std::string> returned;
  std::string out;
  std::string err;
};

struct Injection {
  std::string syscall;  // such as "rename"
  int when = 0;         // SIGKILL on entering its when-th call (from 1)
  // Instead of the kill: the call is not made and fails with this error
  // ("EIO").
  std::string error = {};
  // Instead of the kill: this signal ("TERM") is sent as the call is
  // entered, and the call is made.
  std::string signal = {};
};

// libfaketime's semaphore and shared memory for one run.
class FakeTimeObjects {
 public:
  FakeTimeObjects();
  ~FakeTimeObjects();
  FakeTimeObjects(const FakeTimeObjects&) = delete;
  FakeTimeObjects& operator=(const FakeTimeObjects&) = delete;
  std::string Variable() const;  // FAKETIME_SHARED=...

 private:
  std::string semaphore_;
  std::string memory_;
};

// The command line of one traced run of peltrano with `arguments` in
// `dir`, the clock standing at `fakeTime` ("2026-12-22 03:14:15"), strace
// tracing `traced` (and the injection's system call) and killing the
// program as the injection says. With `instantPauses` the program's
// sleeps return at once (strace answers them without the wait), for the
// menu, whose messages stand for a second or more.
class TracedCommand {
 public:
  TracedCommand(const std::string& dir, const std::vector<std::string>& arguments, const std::string& fakeTime,
                const std::vector<std::string>& traced, const std::optional<Injection>& injection,
                bool instantPauses = false);
  ~TracedCommand();
  TracedCommand(const TracedCommand&) = delete;
  TracedCommand& operator=(const TracedCommand&) = delete;
  const std::vector<std::string>& argv() const { return argv_; }
  // Once strace has ended: the calls counted and how the program ended,
  // from its trace.
  void ReadTrace(TracedRun& run) const;

 private:
  FakeTimeObjects objects_;
  std::string tracePath_;
  std::vector<std::string> argv_;
};

// Runs the traced command with standard input from /dev/null.
TracedRun RunPeltranoTraced(const std::string& dir, const std::vector<std::string>& arguments,
                            const std::string& fakeTime, const std::vector<std::string>& traced,
                            const std::optional<Injection>& injection = std::nullopt);

// The same run without strace.
TracedRun RunPeltranoAt(const std::string& dir, const std::vector<std::string>& arguments, const std::string& fakeTime);

}  // namespace testsupport
