// The line that names a file and why gives the operating system's own
// reason, and the file the failing call worked on, where the error number
// folds several causes into one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/host_path.h"
#include "platform/cause_keeping_file_system.h"
#include "support/process.h"

namespace {

using testsupport::TempDir;

void WriteAt(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives the error number of the open as text, which the cases turn back with std::stoi; the stream
// is dropped, since only the failure matters.
std::string Read(platform::FileSystem& files, const std::string& path) {
  std::unique_ptr<platform::InputStream> stream;
  return std::to_string(files.OpenInput(path, stream));
}

TEST(HostCause, TheLineGivesTheSystemsReasonAndTheFileItConcerned) {
  struct Case {
    const char* what;
    std::function<int(platform::FileSystem&, const std::string&)> fail;  // the failure, in the folder given
    // May differ from the file in `line`: the first two cases name PELTRANO.001, but the call
    // failed on PELTRANO.001.NEW.
    std::string named;                                                   // the file the program names
    std::string line;                                                    // after "peltrano: FOLDER/"
  };
  // Linux file systems commonly allow 255 bytes in one name, so 300 fails on length before
  // existence matters.
  const std::string longName(300, 'x');
  const std::vector<Case> cases = {
      {"a folder planted at PELTRANO.001.NEW, renamed over PELTRANO.001",
       [](platform::FileSystem& files, const std::string& at) {
         // POSIX rename refuses to put a folder over a regular file, hence "Not a directory"
         // although the source is one.
         std::filesystem::create_directory(at + "PELTRANO.001.NEW");
         WriteAt(at + "PELTRANO.001", "x");
         return files.Rename(at + "PELTRANO.001.NEW", at + "PELTRANO.001");
       },
       "PELTRANO.001", "PELTRANO.001.NEW: Not a directory"},
      {"a folder planted at PELTRANO.001.NEW, written beside PELTRANO.001",
       [](platform::FileSystem& files, const std::string& at) {
         std::filesystem::create_directory(at + "PELTRANO.001.NEW");
         std::unique_ptr<platform::OutputStream> stream;
         return files.WriteBeside(at + "PELTRANO.001.NEW", "", stream);
       },
       "PELTRANO.001", "PELTRANO.001.NEW: Is a directory"},
      {"a file where a folder is on the way",
       [](platform::FileSystem& files, const std::string& at) {
         // PCB is a regular file, so the lookup of CALLER below it stops there.
         WriteAt(at + "PCB", "x");
         return std::stoi(Read(files, at + "PCB/CALLER"));
       },
       "PCB/CALLER", "PCB/CALLER: Not a directory"},
      {"a name too long",
       [longName](platform::FileSystem& files, const std::string& at) { return std::stoi(Read(files, at + longName)); },
       longName, longName + ": File name too long"},
      {"a loop of links",
       [](platform::FileSystem& files, const std::string& at) {
         // The link points to itself, so following it never reaches a file.
         EXPECT_EQ(symlink((at + "LOOP").c_str(), (at + "LOOP").c_str()), 0);
         return std::stoi(Read(files, at + "LOOP"));
       },
       "LOOP", "LOOP: Too many levels of symbolic links"},
      {"a failure of another file tells nothing of this one",
       [](platform::FileSystem& files, const std::string& at) {
         // A real failure on PCB/CALLER comes first, then 76 is reported for OTHER/CALLER. The
         // line must not borrow "Not a directory" from the earlier path.
         WriteAt(at + "PCB", "x");
         std::stoi(Read(files, at + "PCB/CALLER"));
         return 76;
       },
       "OTHER/CALLER", "OTHER/CALLER: No such file or directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string at = std::filesystem::canonical(dir.path()).string() + "/";
    // Made anew for each case, so no cause kept from one case can reach the next.
    platform::CauseKeepingFileSystem files;
    int error = c.fail(files, at);
    ASSERT_NE(error, 0) << c.what;
    // Takes the same `files` the failing call went through, because the error number alone can't
    // tell these causes apart.
    EXPECT_EQ(core::HostPathLine(files, at + c.named, error), "peltrano: " + at + c.line) << c.what;
  }
}

}  // namespace
