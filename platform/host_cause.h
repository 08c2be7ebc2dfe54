#pragma once
#include <optional>
#include <string>

namespace platform {

// The operating system's own cause of a failure, where the error numbers
// fold several into one: EROFS and EACCES are both 70, ENOTDIR and ENOENT
// both give "No such file or directory" as 76 and 53, EISDIR and ELOOP
// both 75. `path` is the file the failing call worked on, which may be a
// file beside the one the program names (its "<name>.NEW").
struct HostCause {
  int hostError = 0;  // errno
  std::string path;
};

// The errno that the last error number made from one (ErrorNumberFromErrno)
// on this thread was made from, when that number is `errorNumber`; 0 when
// it was made otherwise (a refusal of the program's own, with no errno).
int HostErrorBehind(int errorNumber);
// Forgets it, before an operation whose failure is to be told.
void ForgetHostError();

// The system's words for an errno ("Read-only file system"), in English
// whatever the locale, as the rest of the program's lines are.
const char* HostErrorWords(int hostError);

}  // namespace platform
