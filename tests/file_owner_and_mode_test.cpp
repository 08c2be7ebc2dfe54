// Which owner, group and permission bits a file the program writes anew
// takes, without a disk: what a replacement is created with, what it still
// needs to take the old file's place, and whose a new file becomes.
#include "platform/file_owner_and_mode.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::OwnerAndMode;
using platform::Ownership;

// Owners and modes are passed as plain values, so the rules for root and for other accounts can be
// checked whoever runs the tests. A replacement first gets a creation mode, then the owner and
// mode steps that it still lacks; a file with no predecessor only has its owner decided.
constexpr Ownership kSysop{1000, 1000};
constexpr Ownership kBoard{1001, 1001};
constexpr Ownership kRoot{0, 0};

TEST(FileOwnerAndMode, AReplacementShowsNobodyMoreThanTheOldFileWhileItIsWritten) {
  struct Case {
    const char* what;
    OwnerAndMode old;
    Ownership creator;
    mode_t created;
  };
  // The old bits are used at creation only if both user and group match the creator's, and then
  // without the set-ID and sticky bits: 04755 becomes 0755. A differing group alone, 50 against
  // 1000, is enough for 0600.
  const Case cases[] = {
      {"the creator's own file keeps its bits", {kSysop, 0640}, kSysop, 0640},
      {"set-ID and sticky bits are not taken over", {kSysop, 04755}, kSysop, 0755},
      {"another account's file: private until given away", {kBoard, 0644}, kRoot, 0600},
      {"the creator's, in another group: private", {{1000, 50}, 0664}, kSysop, 0600},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::CreationModeOf(c.old, c.creator), c.created) << c.what;
}

TEST(FileOwnerAndMode, AReplacementIsGivenOnlyWhatItLacks) {
  struct Case {
    const char* what;
    std::optional<OwnerAndMode> now;
    OwnerAndMode old;
    std::optional<Ownership> owner;
    std::optional<mode_t> mode;
  };
  // A change of owner always brings the mode with it, even when 0644 is already there. The old
  // file's set-ID bits are dropped before comparing but the new file's are not: old 04755 against
  // new 0755 needs nothing, while new 02755 against old 0755 needs 0755.
  const Case cases[] = {
      {"created as it is to be: nothing to set", OwnerAndMode{kSysop, 0640}, {kSysop, 0640}, {}, {}},
      {"other bits: the bits", OwnerAndMode{kSysop, 0600}, {kSysop, 0640}, {}, 0640},
      {"another owner: owner first, then the bits", OwnerAndMode{kRoot, 0600}, {kBoard, 0644}, kBoard, 0644},
      {"the same bits after a change of owner are set again", OwnerAndMode{kRoot, 0644}, {kBoard, 0644}, kBoard, 0644},
      {"a new file's status unknown: everything", std::nullopt, {kSysop, 0640}, kSysop, 0640},
      {"an old set-ID bit is not given to the new file", OwnerAndMode{kSysop, 0755}, {kSysop, 04755}, {}, {}},
      {"a set-ID bit the new file has is cleared", OwnerAndMode{kSysop, 02755}, {kSysop, 0755}, {}, 0755},
  };
  for (const Case& c : cases) {
    platform::TakingPlaceSteps steps = platform::ToTakePlaceOf(c.now, c.old);
    EXPECT_EQ(steps.owner, c.owner) << c.what;
    EXPECT_EQ(steps.mode, c.mode) << c.what;
    EXPECT_EQ(steps.none(), !c.owner && !c.mode) << c.what;
  }
}

TEST(FileOwnerAndMode, OnlyRootGivesANewFileToTheFoldersOwner) {
  EXPECT_EQ(platform::OwnerOfNewFile(0, kBoard), kBoard);
  // A folder that is root's own already matches the creator, so there is no owner to set.
  EXPECT_EQ(platform::OwnerOfNewFile(0, kRoot), std::nullopt);
  EXPECT_EQ(platform::OwnerOfNewFile(kSysop.user, kBoard), std::nullopt);
  EXPECT_EQ(platform::OwnerOfNewFile(kSysop.user, kSysop), std::nullopt);
}

}  // namespace
