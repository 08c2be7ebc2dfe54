// Files written anew and kept in memory while the program is their only
// writer: read back as written, and forgotten by anything else that changes
// them, so that the disk is read again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/written_files.h"
#include "support/fake_host.h"

namespace {

void WriteAnew(platform::FileSystem& files, const std::string& path, const std::string& bytes) {
  std::unique_ptr<platform::OutputStream> stream;
  ASSERT_EQ(files.WriteNew(path, stream), 0);
  ASSERT_EQ(stream->Write(bytes.data(), bytes.size()), 0);
  ASSERT_EQ(stream->Commit(), 0);
}

std::string ReadAll(platform::FileSystem& files, const std::string& path) {
  std::unique_ptr<platform::InputStream> stream;
  if (int error = files.OpenInput(path, stream)) return "<error " + std::to_string(error) + ">";
  std::string bytes;
  char buffer[7];  // small pieces: the reader asks in pieces too
  for (std::size_t got = 1; got > 0;) {
    if (stream->Read(buffer, sizeof buffer, got) != 0) return "<read error>";
    bytes.append(buffer, got);
  }
  return bytes;
}

TEST(WrittenFiles, AKeptFileReadsBackAsWrittenWithoutTheDisk) {
  testsupport::FakeHost host;
  platform::PosixFileSystem files;
  files.KeepWrittenFiles(true);
  const std::string content = "\"FIDONET\",\" 4\"\r\n\"\",\" 1\"\r\n";
  WriteAnew(files, "PELTRANO.001", content);
  EXPECT_EQ(host.ReadFile("PELTRANO.001"), content);  // on disk as ever
  // Changed behind the program's back: the kept content is what is read.
  host.WriteFile("PELTRANO.001", "outside");
  EXPECT_EQ(ReadAll(files, "PELTRANO.001"), content);
  std::filesystem::remove(host.dir + "/PELTRANO.001");
  EXPECT_TRUE(files.Exists("PELTRANO.001"));
  EXPECT_FALSE(files.IsDirectory("PELTRANO.001"));
}

TEST(WrittenFiles, WhatElseChangesAFileMakesItReadFromTheDiskAgain) {
  struct Case {
    const char* what;
    std::function<void(platform::FileSystem&)> change;
  } cases[] = {
      {"removed", [](platform::FileSystem& f) { f.Remove("PELTRANO.001"); }},
      {"renamed away", [](platform::FileSystem& f) { f.Rename("PELTRANO.001", "OTHER"); }},
      {"renamed over", [](platform::FileSystem& f) {
         WriteAnew(f, "OTHER", "x");
         f.Rename("OTHER", "PELTRANO.001");
       }},
      {"appended to", [](platform::FileSystem& f) {
         std::unique_ptr<platform::OutputStream> stream;
         f.OpenAppend("PELTRANO.001", stream);
         stream->Commit();
       }},
      {"keeping ended", [](platform::FileSystem& f) { f.KeepWrittenFiles(false); }},
      {"folder changed", [](platform::FileSystem& f) { f.ChangeDirectory("."); }},
      {"written too large", [](platform::FileSystem& f) {
         WriteAnew(f, "PELTRANO.001", std::string(platform::WrittenFiles::kMaxFileBytes + 1, 'x'));
       }},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    platform::PosixFileSystem files;
    files.KeepWrittenFiles(true);
    WriteAnew(files, "PELTRANO.001", "kept");
    c.change(files);
    host.WriteFile("PELTRANO.001", "outside");
    EXPECT_EQ(ReadAll(files, "PELTRANO.001"), "outside") << c.what;
  }
}

// A kept file's later saves are made as its first one was: whatever the
// process's umask, every save leaves the mode the file had.
TEST(WrittenFiles, EverySaveOfAKeptFileKeepsItsMode) {
  struct Case {
    mode_t mode;
    mode_t mask;
  } cases[] = {{0600, 022}, {0644, 022}, {0644, 077}, {0660, 002}, {0640, 027}};
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    host.WriteFile("PELTRANO.001", "old");
    const std::string path = host.dir + "/PELTRANO.001";
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    mode_t previous = umask(c.mask);
    platform::PosixFileSystem files;
    files.KeepWrittenFiles(true);
    for (int save = 0; save < 3; ++save) WriteAnew(files, "PELTRANO.001", "save " + std::to_string(save));
    umask(previous);
    struct stat now {};
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, c.mode) << std::oct << c.mode << " under umask " << c.mask;
    EXPECT_EQ(host.ReadFile("PELTRANO.001"), "save 2");
  }
}

TEST(WrittenFiles, NothingIsKeptUnlessAsked) {
  testsupport::FakeHost host;
  platform::PosixFileSystem files;
  WriteAnew(files, "PELTRANO.001", "written");
  host.WriteFile("PELTRANO.001", "outside");
  EXPECT_EQ(ReadAll(files, "PELTRANO.001"), "outside");
}

}  // namespace
