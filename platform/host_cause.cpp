#include "platform/host_cause.h"

#include <cstring>

#include "platform/file_system.h"

namespace platform {
namespace {

// As errno itself is: one per thread, overwritten by the next failure.
struct LastConversion {
  int errorNumber = 0;
  int hostError = 0;
};
thread_local LastConversion last;

}  // namespace

int ErrorNumberFromErrno(int error) {
  int number = ErrorNumberOf(error);
  last = {number, error};
  return number;
}

int HostErrorBehind(int errorNumber) {
  return errorNumber != err::kNone && last.errorNumber == errorNumber ? last.hostError : 0;
}

void ForgetHostError() { last = {}; }

const char* HostErrorWords(int hostError) {
  const char* words = strerrordesc_np(hostError);
  return words ? words : "Unknown error";
}

}  // namespace platform
