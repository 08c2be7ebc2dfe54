// A host path's folder, as a prefix for a name and as a folder of its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/path_folder.h"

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
    EXPECT_EQ(platform::FolderPrefixOf(c.path), c.prefix) << c.path;
    EXPECT_EQ(platform::FolderOf(c.path), c.folder) << c.path;
  }
}

}  // namespace
