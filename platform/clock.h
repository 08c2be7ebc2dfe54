#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The host's time: local date and time in the forms the program stores and
// prints, a steady clock for measuring waits and frames, and sleeping.
// Every wait of the program goes through it, so a test's clock that moves
// only when the program sleeps runs the program without waiting.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Today() = 0;      // MM-DD-YYYY
  virtual std::string TimeOfDay() = 0;  // HH:MM:SS, 24-hour clock
  // A steady clock: only differences between two readings mean anything.
  virtual std::int64_t SteadyMicroseconds() = 0;
  // Returns early once a signal to end the program has arrived.
  virtual void Sleep(int milliseconds) = 0;
  // The local time's offset from UTC as +HH:MM, for the exports' time of
  // writing; empty where it is not known.
  virtual std::string UtcOffset() { return {}; }
};

// The host's local clock.
class SystemClock : public Clock {
 public:
  std::string Today() override;
  std::string TimeOfDay() override;
  // The coarse clock, read without a system call; its resolution of a few
  // milliseconds is plenty for frames and for waits on another process.
  std::int64_t SteadyMicroseconds() override;
  void Sleep(int milliseconds) override;
  std::string UtcOffset() override;
};

}  // namespace platform
