/*
 * Compares owners and permission bits as plain values and returns what to set, making no system
 * calls.
 */
#include "platform/file_owner_and_mode.h"

namespace platform {

mode_t CreationModeOf(const OwnerAndMode& old, Ownership creator) {
  if (old.owner == creator) return old.mode & 0777;
  return 0600;
}

TakingPlaceSteps ToTakePlaceOf(const std::optional<OwnerAndMode>& now, const OwnerAndMode& old) {
  TakingPlaceSteps steps;
  bool modeKnown = now.has_value();
  if (!now || !(now->owner == old.owner)) {
    steps.owner = old.owner;
    modeKnown = false;  // a change of owner may have cleared bits
  }
  // modeKnown is tested first because `now` may be empty here and must not be read then.
  if (!modeKnown || now->mode != (old.mode & 0777)) steps.mode = old.mode & 0777;
  return steps;
}

}  // namespace platform
