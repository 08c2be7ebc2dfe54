#pragma once
#include <string>

namespace platform {

// Local date and time in the forms the program stores and prints.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Today() = 0;      // MM-DD-YYYY
  virtual std::string TimeOfDay() = 0;  // HH:MM:SS, 24-hour clock
  // The local time's offset from UTC as +HH:MM, for the exports' time of
  // writing; empty where it is not known.
  virtual std::string UtcOffset() { return {}; }
};

// The host's local clock.
class SystemClock : public Clock {
 public:
  std::string Today() override;
  std::string TimeOfDay() override;
  std::string UtcOffset() override;
};

}  // namespace platform
