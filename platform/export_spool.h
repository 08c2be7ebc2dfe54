#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of an export bound for standard output, kept until the screen
// is put away: in a temporary file that has no name (O_TMPFILE in TMPDIR or
// /tmp, else a file removed as soon as it is made), so that an export of
// hundreds of MB is never held in memory and nothing is left behind however
// the run ends.
class ExportSpool {
 public:
  ExportSpool();
  ~ExportSpool();
  ExportSpool(const ExportSpool&) = delete;
  ExportSpool& operator=(const ExportSpool&) = delete;

  // Adds bytes at the end; the first failure (of making the file or of a
  // write) is kept, and what comes after it is dropped.
  void Put(std::string_view bytes);
  // 0, or the error number of the first failure.
  int failure() const { return failure_; }
  // Hands the bytes from the first on to `each` a piece at a time; 0, or
  // the error number of a failed read, or the first non-zero that `each`
  // returned.
  int CopyOut(const std::function<int(std::string_view)>& each);

 private:
  int Flush();

  int fd_ = -1;
  int failure_ = 0;
  std::string buffer_;
};

}  // namespace platform
