#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// An account and a group, as a file or a folder belongs to them.
struct Ownership {
  uid_t user = 0;
  gid_t group = 0;
  bool operator==(const Ownership&) const = default;
};

// Who a file that this process creates in a folder is to belong to, when
// not to this process. A run by root in the data folder of the board's
// account (a run by hand, or root's cron) would otherwise leave files that
// the account's own runs may not replace, and the next nightly run would
// fail: such a file gets the folder's owner and group. Only root may give a
// file away, and a file that root creates in root's folder stays root's.
std::optional<Ownership> OwnerOfNewFile(uid_t creator, Ownership folder);
// Whether `creator` may give files away at all: only then is the folder
// asked who owns it.
inline bool MayGiveFilesAway(uid_t creator) { return creator == 0; }

// The folders in which this process gave the files it created to the
// folder's owner, or failed to, for the one line per folder that says so
// after the run.
class GivenAwayFiles {
 public:
  // `folder` and `owner` ("bbs:bbs") as the line names them; `failure` is
  // the system's reason when the files could not be given away, empty
  // when they were.
  void Record(const std::string& folder, const std::string& owner, const std::string& failure = {});
  std::vector<std::string> Notes() const;

 private:
  struct Entry {
    std::string folder;
    std::string owner;
    std::string failure;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
