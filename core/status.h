#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/file_result.h"
#include "platform/signals.h"

namespace core {

// A failure that ends the program, as a value: handed back step by step to
// the entry point, which writes the entry of PELTRANO.ERR and ends with
// "Program Aborted; ...".
struct FatalError {
  int errorNumber;
  int location;
  // A line that says what happened, shown before "Program Aborted; ...".
  std::string message = {};
  // The file that failed (empty: the data folder is named instead).
  std::string path = {};
  // Why, where the error number's usual cause would mislead (a lock held
  // by another run is no permission problem).
  std::string reason = {};
  // The failure came after a change's commit point: the change is made and
  // the next start completes it, so the run says that (exit status 4)
  // instead of "Program Aborted; ...".
  bool changeMade = false;
};

// The sysop gave up waiting for the data folder (Esc in the menu): the
// action that waited is not done, and nothing was changed. The menu goes on.
struct WaitGivenUp {};

// How a step that may not go on ended: it went on, or the wait for the data
// folder was given up, or a failure ends the program. A step that is not
// ok hands its status back to its caller unchanged.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(FatalError failure) : end_(std::move(failure)) {}
  Status(WaitGivenUp givenUp) : end_(givenUp) {}
  // A file operation's outcome: ok when it did not fail.
  Status(const FileResult& result);

  bool ok() const { return std::holds_alternative<std::monostate>(end_); }
  bool givenUp() const { return std::holds_alternative<WaitGivenUp>(end_); }
  // The failure; only when neither ok nor given up.
  const FatalError& failure() const { return std::get<FatalError>(end_); }

 private:
  std::variant<std::monostate, WaitGivenUp, FatalError> end_;
};

// A value, or the status of the step that could not make it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  // Only a status that is not ok stands for a value.
  Result(Status status) : status_(std::move(status)) { assert(!status_.ok()); }
  Result(FatalError failure) : status_(std::move(failure)) {}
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

// The failure that ends a run cut short by the signal (its exit status
// 128 + the signal, location 900).
FatalError InterruptionBy(int signal);

// A pending SIGINT, SIGTERM or SIGHUP as the failure that ends the run; ok
// when none is. Looked for once a line in the scan: the test is inline.
inline Status Interruption() {
  if (int signal = platform::PendingSignal()) [[unlikely]]
    return InterruptionBy(signal);
  return {};
}

}  // namespace core
