#pragma once
#include <memory>
#include <string>

namespace core {

// The outcome of one file operation: 0, or the error number of the failure
// and the location it is logged with. The caller decides what a failure
// means: tolerate it (the program's tolerant operations), or hand it back
// as the Status that ends the run (core/status.h). A signal that cut an
// operation short is its failure too: 128 + the signal at location 900.
// What a refusal says that the error number alone would not: the line for
// the sysop shown before "Program Aborted; ...", and the reason given with
// the path.
struct Refusal {
  std::string message;
  std::string reason;
};

struct [[nodiscard]] FileResult {
  int errorNumber = 0;
  int location = 0;
  // The file that failed, as a host path where it was found, else as
  // named: for the line that tells the sysop which file and why.
  std::string path = {};
  // Set for a refusal (one of the program's own files found to be a link);
  // shared, so that the result of every read stays as cheap to hand back
  // as an error number and a path.
  std::shared_ptr<const Refusal> refusal = {};

  bool failed() const { return errorNumber != 0; }
};

inline const FileResult kFileOk{};

// Whether the failure is that the file does not exist (53): the one failure
// of opening or deleting one of the program's own files that is normal.
// Any other (permission, a folder in its place, an I/O error) is not.
inline bool IsMissing(const FileResult& result) { return result.errorNumber == 53; }

// A failure told as it is, whatever the caller says of its own failures: a
// signal that cut the operation short (location 900), or one of the
// program's own files found to be a symbolic link (with its message).
inline bool IsSignalOrLink(const FileResult& result) {
  return result.failed() && (result.location == 900 || result.refusal);
}

}  // namespace core
