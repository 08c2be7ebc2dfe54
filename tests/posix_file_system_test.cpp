// The real file system: only a name that does not exist is missing (53);
// everything else that cannot be opened, read or looked into says why.
// Permissions are real: the checks run as another user (support/other_user.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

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
