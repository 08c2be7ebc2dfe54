#include <time.h>

#include <cerrno>
#include <ctime>

#include "platform/clock.h"
#include "platform/signals.h"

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

std::int64_t SystemClock::SteadyMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

void SystemClock::Sleep(int milliseconds) {
  timespec rest{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  // SIGINT, SIGTERM or SIGHUP cut the wait short: the program is to end now.
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR && !PendingSignal()) {
  }
}

std::string SystemClock::UtcOffset() {
  std::string offset = FormatNow("%z");  // +0100
  if (offset.size() != 5) return {};
  return offset.substr(0, 3) + ":" + offset.substr(3);
}

}  // namespace platform
