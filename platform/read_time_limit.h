#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// How long one read of a file may wait before it is given up: a caller log
// on a hung network mount, or anything else whose read never returns,
// would otherwise hold the data folder's lock for good. Ten minutes is far
// beyond any read of a local disk or a working network drive.
constexpr std::int64_t kReadTimeLimitMicroseconds = 10LL * 60 * 1000 * 1000;

// The limit and the steady clock it is measured by (the host's, so that a
// test's clock decides without waiting); no clock, no limit.
struct ReadTimeLimit {
  std::function<std::int64_t()> steadyMicroseconds;
  std::int64_t microseconds = kReadTimeLimitMicroseconds;
};

// Watches one read: an interval timer interrupts a read that still waits
// when the limit is up (its signal only cuts the wait short), and Expired
// tells whether the limit was reached, by that timer or by the clock.
class ReadWatch {
 public:
  explicit ReadWatch(const ReadTimeLimit& limit);
  ~ReadWatch();
  ReadWatch(const ReadWatch&) = delete;
  ReadWatch& operator=(const ReadWatch&) = delete;
  bool Expired() const;

 private:
  const ReadTimeLimit& limit_;
  std::int64_t started_ = 0;
  bool armed_ = false;
};

}  // namespace platform
