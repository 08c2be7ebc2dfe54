#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <sys/stat.h>

#include "platform/file_system.h"

namespace platform {

// The content of the files this program wrote anew, by host path, kept while
// the program is the only writer of its folder (a statistics run): reading
// such a file again, or asking whether it exists, needs no system call. Only
// small files are kept, so that the memory stays small whatever the run
// writes; a file written anew that is not kept is forgotten.
class WrittenFiles {
 public:
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;
  static constexpr std::size_t kMaxTotalBytes = 2 * 1024 * 1024;

  bool Keeping() const { return keeping_; }
  // Turning it off forgets everything.
  void SetKeeping(bool keeping);

  // The file at `path` now holds `bytes`, written by this program; with
  // `status`, the owner and mode it had before, which it was created with
  // as they are.
  void Remember(const std::string& path, std::string bytes, std::optional<struct stat> status = {});
  // Something other than a complete write changed the file at `path`.
  void Forget(const std::string& path);
  void ForgetAll();

  bool Knows(const std::string& path) const { return keeping_ && files_.count(path) > 0; }
  // A stream over the kept content, or nothing when the file is not kept.
  std::unique_ptr<InputStream> Open(const std::string& path) const;
  // The status remembered with a kept file: its next replacement is made as
  // the last one was, without asking the system again.
  const struct stat* StatusOf(const std::string& path) const;

 private:
  bool keeping_ = false;
  std::size_t totalBytes_ = 0;
  struct Kept {
    std::shared_ptr<const std::string> bytes;
    std::optional<struct stat> status;
  };
  std::unordered_map<std::string, Kept> files_;
};

}  // namespace platform
