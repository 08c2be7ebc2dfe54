// A host path's folder, as a prefix for a name and as a folder of its own.
#include "platform/path_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PathFolder, APathsFolderWithAndWithoutItsLastSlash) {
  struct Case {
    const char* path;
    const char* prefix;  // FolderPrefixOf
    const char* folder;  // FolderOf
  } cases[] = {
      {"/srv/bbs/PCBOARD.DAT", "/srv/bbs/", "/srv/bbs"},
      {"bbs/PCBOARD.DAT", "bbs/", "bbs"},
      {"/PCBOARD.DAT", "/", "/"},
      {"PCBOARD.DAT", "", ""},
      {"", "", ""},
      {"a//b", "a//", "a/"},
      {"bbs/", "bbs/", "bbs"},
  };
  for (const auto& c : cases) {
    // The prefix keeps its slash, so putting a file name behind it gives a path in the same
    // folder. A bare name has the prefix "", since "/" there would mean the root.
    EXPECT_EQ(platform::FolderPrefixOf(c.path), c.prefix) << c.path;
    // One slash comes off the prefix, so "a//b" gives "a/". The root keeps its only slash.
    EXPECT_EQ(platform::FolderOf(c.path), c.folder) << c.path;
  }
}

TEST(PathFolder, APathsPartsAndANameJoinedToAFolder) {
  using Parts = std::vector<std::string>;
  // Empty parts between or around slashes are dropped.
  EXPECT_EQ(platform::PartsOfPath("/srv//bbs/", false), (Parts{"srv", "bbs"}));
  EXPECT_EQ(platform::PartsOfPath("PCB\\CALLER", false), (Parts{"PCB\\CALLER"}));
  // The flag makes a backslash a separator too; without it, it belongs to the name.
  EXPECT_EQ(platform::PartsOfPath("PCB\\CALLER", true), (Parts{"PCB", "CALLER"}));
  EXPECT_EQ(platform::PartsOfPath("", true), Parts{});
  EXPECT_EQ(platform::JoinedPath("", "c"), "c");
  EXPECT_EQ(platform::JoinedPath("/", "c"), "/c");
  EXPECT_EQ(platform::JoinedPath("a", "c"), "a/c");
}

}  // namespace
