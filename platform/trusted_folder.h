#pragma once
#include <sys/types.h>

#include <string>

namespace platform {

// The folder that a file is to be written in, reached from the current
// directory (or the root) one part of the path at a time, each opened with
// O_NOFOLLOW: a symbolic link on the way is followed only when root owns
// it, as the kernel's protected-symlinks rule does in shared folders. A run
// as root writes its exports through this folder's descriptor, so a link
// that someone who may write a folder on the way puts there after the
// check leads nowhere: the open of that part fails instead.
class TrustedFolder {
 public:
  TrustedFolder() = default;
  TrustedFolder(const TrustedFolder&) = delete;
  TrustedFolder& operator=(const TrustedFolder&) = delete;
  TrustedFolder(TrustedFolder&& other) noexcept;
  TrustedFolder& operator=(TrustedFolder&& other) noexcept;
  ~TrustedFolder();

  // 0, or the error number of the part that cannot be opened; 75 with
  // untrustedLink() set for a link that root does not own. A link at the
  // last part is not followed (the file written anew replaces it, as a
  // rename does), but one that root does not own is refused there too.
  int Open(const std::string& path);

  int fd() const { return fd_; }
  // The last part of the path: the file's name in the folder.
  const std::string& name() const { return name_; }
  // The path of the refused link as far as it was walked, and its owner.
  const std::string& untrustedLink() const { return untrustedLink_; }
  uid_t linkOwner() const { return linkOwner_; }
  // The folder as a path, for messages and for what asks for a path.
  const std::string& folderPath() const { return folderPath_; }

 private:
  int fd_ = -1;
  std::string name_;
  std::string untrustedLink_;
  uid_t linkOwner_ = 0;
  std::string folderPath_;
};

// A link on the way is trusted when root owns it.
bool TrustsLinkOwnedBy(uid_t owner);

}  // namespace platform
