/*
 * Decides who is to own a newly created file, and gathers per folder how giving files away went.
 * Record fills the entries; Notes turns them into sentences, in the order the folders were first
 * recorded.
 */
#include "platform/new_file_owner.h"

#include <algorithm>

namespace platform {

std::optional<Ownership> OwnerOfNewFile(uid_t creator, Ownership folder) {
  // Only the user is compared: a folder of root's with another group gives nullopt, while root in
  // a folder of 1000:100 gives 1000:100.
  if (!MayGiveFilesAway(creator) || folder.user == creator) return std::nullopt;
  return folder;
}

void GivenAwayFiles::Record(const std::string& folder, const std::string& owner, const std::string& failure) {
  // The first file of a folder speaks for all of them; a failure, which
  // matters more, replaces a success.
  auto known = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.folder == folder; });
  // The first failure stays: later failures and successes change nothing.
  if (known == entries_.end())
    entries_.push_back({folder, owner, failure});
  else if (known->failure.empty() && !failure.empty())
    known->failure = failure;
}

std::vector<std::string> GivenAwayFiles::Notes() const {
  std::vector<std::string> notes;
  for (const Entry& e : entries_) {
    // "bbs:staff" gives "bbs"; without a colon find returns npos and the whole string is kept.
    std::string account = e.owner.substr(0, e.owner.find(':'));
    if (e.failure.empty())
      notes.push_back("Peltrano: running as root in " + e.folder + ", which belongs to " + account +
                      ": the files it created there were given to " + e.owner + ", so that " + account +
                      "'s own runs can still replace them.");
    else
      notes.push_back("Peltrano: running as root in " + e.folder + ", which belongs to " + account +
                      ": the files it created there could not be given to " + e.owner + " (" + e.failure +
                      "); chown them to " + e.owner + " before " + account + "'s next run.");
  }
  return notes;
}

}  // namespace platform
