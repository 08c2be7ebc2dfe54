// Exports named through symbolic links, run as root as the built binary:
// a link on the way that root does not own is refused before anything is
// written, as the kernel's protected-symlinks rule refuses it in shared
// folders; root's own links are followed as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/small_bbs.h"

namespace {

using testsupport::SmallBbs;
using testsupport::TempDir;

const std::string kPrecious = "only root may read or write this\n";

// A symbolic link at `at` to `target`, owned by `owner`.
void PlantLink(const std::string& target, const std::string& at, uid_t owner) {
  std::filesystem::create_symlink(target, at);
  ASSERT_EQ(lchown(at.c_str(), owner, owner), 0);
}

// Everything a run could have written: the data folder and the folder the
// link leads to.
std::vector<std::string> Contents(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    names.push_back(entry.is_symlink() || entry.is_directory() ? name : name + " " + dir.Read(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportLinksProcess, ALinkOnTheWayThatRootDoesNotOwnIsRefusedUnderEachExportOption) {
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "the rule is root's: run as root";
  struct Placement {
    const char* what;
    const char* name;  // what the export is named, under the data folder
    const char* link;  // the link planted there, to the private folder (or its file)
    bool toFile;
  } placements[] = {
      {"a folder link", "www/stats.out", "www", false},
      {"a folder link further on", "site/www/stats.out", "site/www", false},
      {"the export's own name", "stats.out", "stats.out", true},
  };
  for (const char* option : {"--json=", "--csv=", "--html=", "--csv-history="}) {
    for (const auto& p : placements) {
      SCOPED_TRACE(std::string(option) + " " + p.what);
      SmallBbs bbs;
      TempDir secret;
      secret.Write("stats.out", kPrecious);
      std::filesystem::permissions(secret.path(), std::filesystem::perms::owner_all);
      std::filesystem::create_directories(bbs.Path("site"));
      PlantLink(p.toFile ? secret.path() + "/stats.out" : secret.path(), bbs.Path(p.link), 65534);
      const auto dataBefore = Contents(bbs.dir), secretBefore = Contents(secret);

      auto result = bbs.Run({std::string(option) + p.name});
      EXPECT_EQ(result.exitStatus, 2) << result.err;
      EXPECT_NE(result.err.find(std::string(option) + p.name + " goes through the symbolic link " + p.link +
                                ", which root does not own"),
                std::string::npos)
          << result.err;
      EXPECT_EQ(Contents(bbs.dir), dataBefore);  // refused before anything, PELTRANO.RPT included
      EXPECT_EQ(Contents(secret), secretBefore);
    }
  }
}

TEST(ExportLinksProcess, RootsOwnLinkIsFollowed) {
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "the rule is root's: run as root";
  SmallBbs bbs;
  TempDir site;
  PlantLink(site.path(), bbs.Path("www"), 0);
  auto result = bbs.Run({"--json=www/stats.json"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(site.Read("stats.json").find("\"JOHN DOE\""), std::string::npos);
}

// A link to the board's own folder: the export would replace the caller
// log. Refused either way, and the log is as it was.
TEST(ExportLinksProcess, AnExportNamedThroughALinkToTheBoardsFolderIsRefused) {
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "the rule is root's: run as root";
  for (uid_t owner : {uid_t{0}, uid_t{65534}}) {
    SCOPED_TRACE("link of uid " + std::to_string(owner));
    SmallBbs bbs;
    PlantLink(bbs.dir.path(), bbs.Path("bbs"), owner);
    const std::string log = bbs.dir.Read("CALLER");
    auto result = bbs.Run({"--json=bbs/CALLER"});
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_NE(result.err.find(owner == 0 ? "--json=bbs/CALLER would replace the caller log"
                                         : "--json=bbs/CALLER goes through the symbolic link bbs"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(bbs.dir.Read("CALLER"), log);
    EXPECT_FALSE(bbs.dir.Exists("PELTRANO.RPT"));
  }
}

}  // namespace
