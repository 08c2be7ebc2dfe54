#include "platform/trusted_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/path_folder.h"

namespace platform {
namespace {

// As the kernel counts links followed in one lookup.
constexpr int kMaxLinksFollowed = 40;

int OpenFolderAt(int at, const char* name) { return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

}  // namespace

bool TrustsLinkOwnedBy(uid_t owner) { return owner == 0; }

TrustedFolder::TrustedFolder(TrustedFolder&& other) noexcept { *this = std::move(other); }

TrustedFolder& TrustedFolder::operator=(TrustedFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    untrustedLink_ = std::move(other.untrustedLink_);
    linkOwner_ = other.linkOwner_;
    folderPath_ = std::move(other.folderPath_);
  }
  return *this;
}

TrustedFolder::~TrustedFolder() {
  if (fd_ >= 0) close(fd_);
}

int TrustedFolder::Open(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  untrustedLink_.clear();
  if (path.empty() || path.back() == '/') return err::kPathFileAccess;  // no file name
  const bool absolute = path.front() == '/';
  int folder = open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return ErrorNumberFromErrno(errno);
  std::string walked = absolute ? "/" : "";
  std::vector<std::string> split = PartsOfPath(path, false);
  std::deque<std::string> parts(split.begin(), split.end());
  int linksFollowed = 0;
  std::string name;
  auto fail = [&](int error) {
    close(folder);
    return error;
  };
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    if (part == "." && !last) continue;
    if (last) name = part;
    struct stat info {};
    if (fstatat(folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && last) break;  // a file written for the first time
      return fail(ErrorNumberFromErrno(errno == ENOENT ? ENOTDIR : errno));
    }
    if (S_ISLNK(info.st_mode)) {
      if (!TrustsLinkOwnedBy(info.st_uid)) {
        untrustedLink_ = JoinedPath(walked, part);
        linkOwner_ = info.st_uid;
        return fail(err::kPathFileAccess);
      }
      if (last) break;  // replaced itself, as a rename replaces it
      if (++linksFollowed > kMaxLinksFollowed) return fail(ErrorNumberFromErrno(ELOOP));
      std::string target(PATH_MAX, '\0');
      ssize_t length = readlinkat(folder, part.c_str(), target.data(), target.size());
      if (length < 0) return fail(ErrorNumberFromErrno(errno));
      target.resize(static_cast<std::size_t>(length));
      std::vector<std::string> more = PartsOfPath(target, false);
      parts.insert(parts.begin(), more.begin(), more.end());
      if (!target.empty() && target.front() == '/') {
        close(folder);
        folder = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return ErrorNumberFromErrno(errno);
        walked = "/";
      }
      continue;
    }
    if (last) break;
    int next = OpenFolderAt(folder, part.c_str());
    if (next < 0) return fail(ErrorNumberFromErrno(errno));  // a link put there since: 75
    close(folder);
    folder = next;
    walked = JoinedPath(walked, part);
  }
  name_ = name;
  folderPath_ = walked.empty() ? "." : walked;
  fd_ = folder;
  return err::kNone;
}

}  // namespace platform
