#pragma once
#include <string>

namespace platform {

// Local date and time in the forms the program stores and prints.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Today() = 0;      // MM-DD-YYYY
  virtual std::string TimeOfDay() = 0;  // HH:MM:SS, 24-hour clock
};

// The host's local clock.
class SystemClock : public Clock {
 public:
  std::string Today() override;
  std::string TimeOfDay() override;
};

}  // namespace platform
