#pragma once
#include <sys/types.h>

#include <optional>

#include "platform/new_file_owner.h"

namespace platform {

// Which owner, group and permission bits a file that the program writes
// anew takes, apart from the calls that set them (posix_file_system.cpp),
// so that the rules can be read and tested without a disk or a root.

// A file's owner and group, and its permission bits with the set-ID and
// sticky bits (st_mode & 07777).
struct OwnerAndMode {
  Ownership owner;
  mode_t mode = 0;
};

// A file that replaces none: readable by all, as a sysop's own files are.
// It may then go to the folder's owner (OwnerOfNewFile).
constexpr mode_t kNewFileMode = 0644;

// The permission bits a replacement of `old` is created with by `creator`:
// the old file's when the new one has the old file's owner and group as
// created (nobody else may then read it early), otherwise private until
// ToTakePlaceOf's steps give it away.
mode_t CreationModeOf(const OwnerAndMode& old, Ownership creator);

// What a new file, as it stands after its creation (`now`, none when it
// could not be told), still needs to take the place of `old` in every
// respect the process may set: owner and group first (a change of owner may
// clear set-ID bits, so the bits follow it), then the permission bits
// without the set-ID and sticky bits. Only root may give a file away;
// without that right the group alone is kept where this user belongs to it
// (the `group` step), and the file stays this user's otherwise.
struct TakingPlaceSteps {
  std::optional<Ownership> owner;  // fchown to both; on EPERM, the group alone
  std::optional<mode_t> mode;      // fchmod
  bool none() const { return !owner && !mode; }
};
TakingPlaceSteps ToTakePlaceOf(const std::optional<OwnerAndMode>& now, const OwnerAndMode& old);

}  // namespace platform
