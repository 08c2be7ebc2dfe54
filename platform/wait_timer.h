#pragma once
#include <cstdint>

namespace platform {

// Time passing while the program waits for another process (a lock held by
// another run). Unlike the Pauser, which exists for someone reading the
// screen and is skipped without a terminal, these waits are real in every
// mode; tests install a timer whose sleeps only move its clock.
class WaitTimer {
 public:
  virtual ~WaitTimer() = default;
  // A steady clock: only differences between two readings mean anything.
  virtual std::int64_t Milliseconds() = 0;
  virtual void Sleep(int milliseconds) = 0;
};

class SteadyWaitTimer : public WaitTimer {
 public:
  std::int64_t Milliseconds() override;
  void Sleep(int milliseconds) override;
};

}  // namespace platform
