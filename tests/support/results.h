#pragma once
// What the program's steps hand back, looked at by a test: the value of a
// step that must succeed, the failure of one that must not.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/status.h"

namespace testsupport {

inline std::string Described(const core::Status& status) {
  if (status.ok()) return "ok";
  if (status.givenUp()) return "the wait was given up";
  return "error " + std::to_string(status.failure().errorNumber) + " at " + std::to_string(status.failure().location) +
         " " + status.failure().message;
}

inline void ExpectOk(const core::Status& status) { EXPECT_TRUE(status.ok()) << Described(status); }
template <typename T>
void ExpectOk(const core::Result<T>& result) {
  ExpectOk(result.status());
}

// The value; a failure fails the test, and a default value stands in.
template <typename T>
T Ok(core::Result<T> result) {
  if (!result.ok()) {
    ADD_FAILURE() << Described(result.status());
    return T{};
  }
  return std::move(*result);
}

// Why a parser refused its text; empty when it did not.
inline std::string ReasonOf(const core::Status& status) { return status.failed() ? status.failure().reason : ""; }
template <typename T>
std::string ReasonOf(const core::Result<T>& result) {
  return ReasonOf(result.status());
}

// The failure the step ended with; none fails the test.
inline core::Failure FailureOf(const core::Status& status) {
  if (status.ok() || status.givenUp()) {
    ADD_FAILURE() << "expected a failure, got: " << Described(status);
    return {0, 0};
  }
  return status.failure();
}
template <typename T>
core::Failure FailureOf(const core::Result<T>& result) {
  return FailureOf(result.status());
}

}  // namespace testsupport
