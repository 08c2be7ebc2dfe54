/*
 * Gathers small pieces in a memory buffer, spills them to a nameless temporary file and later
 * reads them back in order. Put() writes the buffer out before it would outgrow one piece;
 * CopyOut() writes the remainder, rewinds and reads to the end. A failure kept in failure_ makes
 * both return before they touch the descriptor.
 */
#include "platform/export_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/file_system.h"

namespace platform {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// A file of this process alone, without a name: O_TMPFILE where the file
// system has it, else a file made and removed at once.
int OpenNameless(int& error) {
  std::string folder = TemporaryFolder();
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = folder + "/peltrano-export-XXXXXX";
  std::vector<char> path(name.begin(), name.end());
  // mkostemp() replaces the X's in place, so it needs a writable, terminated copy.
  path.push_back('\0');
  fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  unlink(path.data());
  return fd;
}

int WriteAll(int fd, std::string_view rest) {
  while (!rest.empty()) {
    ssize_t written = write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno; it counts as a full disk, so the loop cannot spin.
    if (written <= 0) return ErrorNumberFromErrno(written < 0 ? errno : ENOSPC);
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

ExportSpool::ExportSpool() {
  int error = 0;
  fd_ = OpenNameless(error);
  if (fd_ < 0) failure_ = ErrorNumberFromErrno(error);
  buffer_.reserve(kPiece);
}

ExportSpool::~ExportSpool() {
  if (fd_ >= 0) close(fd_);
}

int ExportSpool::Flush() {
  int error = WriteAll(fd_, buffer_);
  buffer_.clear();
  return error;
}

void ExportSpool::Put(std::string_view bytes) {
  if (failure_) return;
  // With 65,000 bytes held, 1,000 more would pass 65,536, so the held ones are written first; this
  // also keeps the order when a large piece bypasses the buffer below.
  if (buffer_.size() + bytes.size() > kPiece) failure_ = Flush();
  if (failure_) return;
  if (bytes.size() >= kPiece)
    failure_ = WriteAll(fd_, bytes);
  else
    buffer_.append(bytes);
}

int ExportSpool::CopyOut(const std::function<int(std::string_view)>& each) {
  if (failure_) return failure_;
  if ((failure_ = Flush())) return failure_;
  if (lseek(fd_, 0, SEEK_SET) < 0) return ErrorNumberFromErrno(errno);
  std::vector<char> piece(kPiece);
  for (;;) {
    ssize_t got = read(fd_, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrorNumberFromErrno(errno);
    if (got == 0) return 0;
    if (int error = each(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return error;
  }
}

}  // namespace platform
