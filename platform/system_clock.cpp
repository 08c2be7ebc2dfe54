#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

std::string FormatNow(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

std::string SystemClock::Today() { return FormatNow("%m-%d-%Y"); }
std::string SystemClock::TimeOfDay() { return FormatNow("%H:%M:%S"); }

std::string SystemClock::UtcOffset() {
  std::string offset = FormatNow("%z");  // +0100
  if (offset.size() != 5) return {};
  return offset.substr(0, 3) + ":" + offset.substr(3);
}

}  // namespace platform
