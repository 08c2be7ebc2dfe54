#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

// The built peltrano running in the background in `dir`, headless, at the
// fake time (through libfaketime preloaded, so that the process is the
// program itself and a signal reaches it), or at the real time when
// `fakeTime` is empty: a process that is to be sent SIGKILL must not have
// libfaketime, which then leaves its semaphores in /dev/shm, and a later
// faketime of the same process id fails. Ended and reaped by the
// destructor when still running.
class BackgroundPeltrano {
 public:
  BackgroundPeltrano(const std::string& dir, const std::vector<std::string>& arguments,
                     const std::string& fakeTime = "2026-12-22 03:14:15");
  ~BackgroundPeltrano();
  BackgroundPeltrano(const BackgroundPeltrano&) = delete;
  BackgroundPeltrano& operator=(const BackgroundPeltrano&) = delete;

  void Send(int signal);
  bool Running();
  // The result once it ended; exitStatus -1 when it did not end in time.
  ProcessResult Wait(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Standard error so far.
  std::string ErrSoFar() const;
  // Waits until standard error holds `text`; false when the program ended
  // or the time ran out first.
  bool WaitForErr(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Waits until the process sleeps in the kernel at a place whose name
  // (/proc/PID/wchan) holds one of `places` ("fifo", "pipe"); false when
  // the program ended or the time ran out first.
  bool WaitForKernelWait(const std::vector<std::string>& places,
                         std::chrono::milliseconds limit = std::chrono::seconds(20));

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string outPath_;
  std::string errPath_;
};

}  // namespace testsupport
