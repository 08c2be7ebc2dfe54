#pragma once
#include <cassert>
#include <optional>
#include <utility>
#include <variant>

#include "core/failure.h"
#include "platform/signals.h"

namespace core {

// The sysop gave up waiting for the data folder (Esc in the menu): the
// action that waited is not done, and nothing was changed. The menu goes on.
struct WaitGivenUp {};

template <typename T>
class Result;

// How a step without a value ended: it went on, or the wait for the data
// folder was given up, or it failed. A step that is not ok hands its status
// back to its caller unchanged, or tolerates the failure where that is
// normal (a file that does not exist yet).
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : end_(std::move(failure)) {}
  Result(WaitGivenUp givenUp) : end_(givenUp) {}

  bool ok() const { return std::holds_alternative<std::monostate>(end_); }
  bool failed() const { return std::holds_alternative<Failure>(end_); }
  bool givenUp() const { return std::holds_alternative<WaitGivenUp>(end_); }
  // The failure; only when failed.
  const Failure& failure() const { return std::get<Failure>(end_); }
  Failure& failure() { return std::get<Failure>(end_); }

 private:
  std::variant<std::monostate, WaitGivenUp, Failure> end_;
};

using Status = Result<void>;

// A value, or the status of the step that could not make it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  // Only a status that is not ok stands for a value.
  Result(Status status) : status_(std::move(status)) { assert(!status_.ok()); }
  Result(Failure failure) : status_(std::move(failure)) {}
  Result(WaitGivenUp givenUp) : status_(givenUp) {}

  bool ok() const { return value_.has_value(); }
  const Status& status() const { return status_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  Status status_;
};

// The named predicates of a file operation's outcome: false when it did
// not fail.
inline bool IsMissing(const Status& status) { return status.failed() && IsMissing(status.failure()); }
inline bool TellsItsOwnCause(const Status& status) { return status.failed() && TellsItsOwnCause(status.failure()); }

// A pending SIGINT, SIGTERM or SIGHUP as the failure that ends the run; ok
// when none is. Every step that gives way to a signal asks this: looked
// for once a line in the scan, so the test is inline.
inline Status Interruption() {
  if (int signal = platform::PendingSignal()) [[unlikely]]
    return InterruptionBy(signal);
  return {};
}

}  // namespace core
