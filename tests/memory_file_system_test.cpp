// The in-memory data folder that the power-cut and fuzz file systems are
// built on: a planted file's read faults, and a step that its hook fails
// leaving the folder as it was.
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::err::kDeviceIO;
using platform::err::kNone;
using testsupport::MemoryFileSystem;

std::vector<std::string> Pieces(platform::InputStream& stream, int& error) {
  std::vector<std::string> pieces;
  char buffer[16];
  for (std::size_t got = 1; got > 0;) {
    if ((error = stream.Read(buffer, sizeof buffer, got)) != kNone) break;
    if (got > 0) pieces.emplace_back(buffer, got);
  }
  return pieces;
}

TEST(MemoryFileSystem, APlantedFileReadsInItsPiecesAndFailsWhereItsFaultsSay) {
  MemoryFileSystem files;
  files.Plant("PELTRANO.CNF", "abcdefgh", {.piece = 3, .failAt = 6});
  files.Plant("PELTRANO.LST", "abcdefgh", {.piece = 3, .failAt = std::nullopt});
  std::unique_ptr<platform::InputStream> stream;
  ASSERT_EQ(files.OpenInput("PELTRANO.CNF", stream), kNone);
  int error = kNone;
  EXPECT_EQ(Pieces(*stream, error), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(error, kDeviceIO);
  ASSERT_EQ(files.OpenRegularInput("PELTRANO.LST", stream), kNone);
  EXPECT_EQ(Pieces(*stream, error), (std::vector<std::string>{"abc", "def", "gh"}));
  EXPECT_EQ(error, kNone);
  // Read whole at the open, a file for ranges fails there.
  std::shared_ptr<platform::OpenFile> file;
  platform::SpecialFile special = platform::SpecialFile::kNone;
  EXPECT_EQ(files.OpenToRead("PELTRANO.CNF", file, special), kDeviceIO);
  ASSERT_EQ(files.OpenToRead("PELTRANO.LST", file, special), kNone);
  ASSERT_EQ(file->OpenRange(2, 5, stream), kNone);
  EXPECT_EQ(Pieces(*stream, error), (std::vector<std::string>{"cde"}));
}

// Fails every step on one name, as a fake built on it may.
class RefusingOne : public MemoryFileSystem {
 public:
  std::string refused;

 protected:
  int BeforeStep(Step /*step*/, const std::string& name) override {
    return name == refused ? platform::err::kDiskFull : kNone;
  }
};

TEST(MemoryFileSystem, AStepItsHookFailsChangesNothing) {
  RefusingOne files;
  files.Plant("PELTRANO.LST", "old");
  std::unique_ptr<platform::OutputStream> stream;
  ASSERT_EQ(files.WriteBeside("PELTRANO.LST.NEW", "PELTRANO.LST", stream), kNone);
  files.refused = "PELTRANO.LST.NEW";
  EXPECT_EQ(stream->Write("new", 3), platform::err::kDiskFull);
  EXPECT_EQ(files.Rename("PELTRANO.LST.NEW", "PELTRANO.LST"), platform::err::kDiskFull);
  std::size_t failed = 9;
  EXPECT_EQ(files.SyncFiles({"PELTRANO.LST", "PELTRANO.LST.NEW"}, failed), platform::err::kDiskFull);
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(files.Now(), (MemoryFileSystem::Files{{"PELTRANO.LST", "old"}, {"PELTRANO.LST.NEW", ""}}));
}

}  // namespace
