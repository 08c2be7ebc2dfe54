#pragma once
#include <string>

namespace core {

// The outcome of one file operation: 0, or the error number of the failure
// and the location it is logged with. The caller decides what a failure
// means: tolerate it (the program's tolerant operations), or raise it
// through the error trap (RaiseIfFailed in core/error_trap.h).
struct [[nodiscard]] FileResult {
  int errorNumber = 0;
  int location = 0;
  // The file that failed, as a host path where it was found, else as
  // named: for the line that tells the sysop which file and why.
  std::string path = {};

  bool failed() const { return errorNumber != 0; }
};

inline const FileResult kFileOk{};

// A failure the caller passes over: a tolerant file operation.
inline void Tolerate(const FileResult&) {}

// Whether the failure is that the file does not exist (53): the one failure
// of opening or deleting one of the program's own files that is normal.
// Any other (permission, a folder in its place, an I/O error) is not.
inline bool IsMissing(const FileResult& result) { return result.errorNumber == 53; }

}  // namespace core
