/*
 * Turns a file operation's error number into a Status, kNone becoming success.
 */
#include "core/file_outcome.h"

namespace core {

Status FileOutcome(int error, int location, const std::string& path) {
  if (error == platform::err::kNone) return {};
  return Failure{.errorNumber = error, .location = location, .path = path};
}

Status ReadOutcome(int error, int location, const std::string& path) {
  if (error == platform::err::kNone) return {};
  // A signal outranks the read's own error, but a successful read stands.
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  return FileOutcome(error, location, path);
}

}  // namespace core
