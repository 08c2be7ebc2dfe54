// The real file system: only a name that does not exist is missing (53);
// everything else that cannot be opened, read or looked into says why.
// Permissions are real: the checks run as another user (support/other_user.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/file_system.h"
#include "support/other_user.h"
#include "support/process.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

// What opening `name` for reading gives, name resolved first as the
// program resolves it (53, 76 and 64 come from the resolution).
int OpenForReading(const std::string& name) {
  platform::PosixFileSystem files;
  std::string path;
  if (int error = platform::ResolveDosName(files, {name, "", false}, path)) return error;
  std::unique_ptr<platform::InputStream> stream;
  if (int error = files.OpenInput(path, stream)) return error;
  char byte;
  std::size_t got = 0;
  return stream->Read(&byte, 1, got);
}

TEST(PosixFileSystem, OnlyANameThatDoesNotExistIsMissing) {
  TempDir dir;
  const std::string at = dir.path() + "/";
  fs::permissions(dir.path(), fs::perms::all);
  dir.Write("READABLE", "x");
  dir.Write("UNREADABLE", "x");
  chmod((at + "UNREADABLE").c_str(), 0);
  fs::create_directory(at + "FOLDER");
  fs::create_symlink(at + "GONE", at + "DANGLING");
  fs::create_symlink(at + "LOOP2", at + "LOOP1");
  fs::create_symlink(at + "LOOP1", at + "LOOP2");
  // Searchable, not readable: a name as written is found, another case is not.
  dir.Write("NOLIST/peltrano.lst", "x");
  dir.Write("NOLIST/EXACT", "x");
  chmod((at + "NOLIST").c_str(), 0711);
  // Not searchable at all.
  dir.Write("SHUT/PELTRANO.LST", "x");
  chmod((at + "SHUT").c_str(), 0700);

  struct Case {
    std::string name;
    int error;
  } cases[] = {
      {"READABLE", 0},
      {"readable", 0},
      {"MISSING", 53},
      {"NOFOLDER/PELTRANO.LST", 76},
      {"READABLE/PELTRANO.LST", 76},
      {"", 64},
      {"DANGLING", 53},
      {"UNREADABLE", 70},
      {"FOLDER", 75},
      {"LOOP1", 75},
      {"NOLIST/EXACT", 0},
      {"NOLIST/PELTRANO.LST", 70},
      {"SHUT/PELTRANO.LST", 70},
      {"shut/PELTRANO.LST", 70},
  };
  for (const Case& c : cases) {
    std::string name = c.name.empty() ? "" : at + c.name;
    EXPECT_EQ(testsupport::AsOtherUser([&] { return OpenForReading(name); }), c.error) << c.name;
  }
}

TEST(PosixFileSystem, InspectTellsALinkFromWhatItPointsAt) {
  TempDir dir;
  const std::string at = dir.path() + "/";
  dir.Write("FILE", "x");
  fs::create_symlink(at + "FILE", at + "LINK");
  fs::create_symlink(at + "GONE", at + "DANGLING");
  platform::PosixFileSystem files;
  struct Case {
    const char* name;
    platform::FileKind kind;
  } cases[] = {{"FILE", platform::FileKind::kRegular},
               {"LINK", platform::FileKind::kSymbolicLink},
               {"DANGLING", platform::FileKind::kSymbolicLink},
               {"GONE", platform::FileKind::kMissing},
               {"", platform::FileKind::kDirectory}};
  for (const Case& c : cases) {
    platform::FileKind kind = platform::FileKind::kOther;
    EXPECT_EQ(files.Inspect(at + c.name, kind), 0) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

}  // namespace

namespace {

// Run as root, a file is written anew only through folders reached without
// a link that root does not own, whenever that link was put there: the
// write itself walks the path, so a link planted after the run's check
// leads nowhere. Root's own links are followed, a link at the name itself
// is replaced, not followed.
TEST(PosixFileSystem, RootWritesAnewOnlyThroughLinksThatRootOwns) {
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "the rule is root's: run as root";
  struct Case {
    const char* what;
    const char* link;  // planted under `at`, to the folder `elsewhere` (or its file `out`)
    uid_t owner;
    const char* name;  // written, under `at`
    int error;
    const char* landsIn;  // the file that then holds "new", under `at` or `elsewhere`
  } cases[] = {
      {"root's folder link", "www", 0, "www/out", 0, "elsewhere/out"},
      {"another user's folder link", "www", 65534, "www/out", 75, nullptr},
      {"another user's link further on", "a/www", 65534, "a/www/out", 75, nullptr},
      {"a link to a link, the second another user's", "www", 0, "www/inner/out", 75, nullptr},
      {"root's link at the name itself, replaced", "out", 0, "out", 0, "out"},
      {"another user's link at the name itself", "out", 65534, "out", 75, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string at = dir.path() + "/";
    fs::create_directories(at + "elsewhere");
    fs::create_directories(at + "a");
    dir.Write("elsewhere/out", "old");
    const bool atName = std::string(c.link) == c.name;
    fs::create_symlink(at + (atName ? "elsewhere/out" : "elsewhere"), at + c.link);
    ASSERT_EQ(lchown((at + c.link).c_str(), c.owner, c.owner), 0);
    fs::create_symlink(at + "elsewhere", at + "elsewhere/inner");
    ASSERT_EQ(lchown((at + "elsewhere/inner").c_str(), 65534, 65534), 0);

    platform::PosixFileSystem files;
    std::unique_ptr<platform::OutputStream> stream;
    int error = files.WriteNew(at + c.name, platform::Durability::kVisible, stream);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(files.RefusedLinkOnWayTo(at + c.name).empty(), c.error == 0);
    if (error == 0) {
      ASSERT_EQ(stream->Write("new", 3), 0);
      ASSERT_EQ(stream->Commit(), 0);
    }
    if (c.landsIn) {
      EXPECT_EQ(dir.Read(c.landsIn), "new");
    } else {
      EXPECT_EQ(dir.Read("elsewhere/out"), "old");
      auto entries = fs::directory_iterator(at + "elsewhere");
      EXPECT_EQ(std::distance(fs::begin(entries), fs::end(entries)), 2);  // out and inner only
    }
  }
}

// The descriptors this process has open.
std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

int WriteBeside(platform::FileSystem& files, const std::string& path, const std::string& content) {
  std::unique_ptr<platform::OutputStream> stream;
  if (int error = files.WriteBeside(path, "", stream)) return error;
  if (int error = stream->Write(content.data(), content.size())) return error;
  return stream->Commit();
}

// A change's new files are synced through the descriptors they were
// written by, kept open from their writing to their sync: none is left
// open after it, nor after a change given up (its new files removed),
// nor for a file written twice, and a change of more files than are kept
// open is synced all the same.
TEST(PosixFileSystem, NewFilesAreSyncedAndNoDescriptorIsLeftOpen) {
  TempDir dir;
  const std::size_t before = OpenDescriptors();
  platform::PosixFileSystem files;
  std::vector<std::string> paths;
  for (int number = 0; number < 300; ++number) {
    paths.push_back(dir.path() + "/PELTRANO." + std::to_string(1000 + number).substr(1) + ".NEW");
    ASSERT_EQ(WriteBeside(files, paths.back(), "file " + std::to_string(number) + "\r\n"), 0);
  }
  std::size_t failed = 0;
  ASSERT_EQ(files.SyncFiles(paths, failed), 0);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(dir.Read("PELTRANO.299.NEW"), "file 299\r\n");

  const std::string first = dir.path() + "/PELTRANO.CNF.NEW", second = dir.path() + "/PELTRANO.RPT.NEW";
  ASSERT_EQ(WriteBeside(files, first, "given up\r\n"), 0);
  ASSERT_EQ(WriteBeside(files, second, "given up\r\n"), 0);
  ASSERT_EQ(files.Remove(first), 0);
  ASSERT_EQ(files.Remove(second), 0);
  EXPECT_EQ(OpenDescriptors(), before);

  ASSERT_EQ(WriteBeside(files, first, "once\r\n"), 0);
  ASSERT_EQ(WriteBeside(files, first, "twice\r\n"), 0);
  ASSERT_EQ(files.SyncFiles({first}, failed), 0);
  EXPECT_EQ(dir.Read("PELTRANO.CNF.NEW"), "twice\r\n");
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
