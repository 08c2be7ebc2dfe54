// The whole program on a real small disk (a tmpfs mounted for the test):
// full at every point of the run's writes, and read-only. Mounting needs
// root; without it these tests are skipped with a message.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/nothing_lost.h"
#include "support/process.h"

namespace {

using Files = std::map<std::string, std::string>;

void WriteAt(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A tmpfs of `kilobytes` mounted on a fresh folder; unmounted at the end.
class SmallDisk {
 public:
  explicit SmallDisk(int kilobytes) {
    std::filesystem::create_directory(folder_.path() + "/disk");
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tmpfs", path().c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) umount2(path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  std::string path() const { return folder_.path() + "/disk"; }
  bool MakeReadOnly() { return mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  // Fills the disk with one file so that about `bytes` stay free.
  void LeaveFree(std::size_t bytes) {
    struct statvfs info {};
    statvfs(path().c_str(), &info);
    std::size_t available = info.f_bavail * info.f_frsize;
    std::size_t filler = available > bytes ? available - bytes : 0;
    WriteAt(path() + "/FILLER", std::string(filler, 'f'));
  }

 private:
  testsupport::TempDir folder_;
  bool mounted_ = false;
  std::string why_;
};

// PCBOARD.DAT and its caller log live elsewhere; the program's own files
// are written where the run takes place.
struct Bbs {
  testsupport::TempDir pcb;
  Bbs() {
    std::string pcboard;
    for (int line = 1; line <= 95; ++line) pcboard += (line == 30 ? pcb.path() + "/CALLER" : std::string("x")) + "\r\n";
    pcb.Write("PCBOARD.DAT", pcboard);
    std::string log;
    for (int call = 0; call < 40; ++call)
      log += std::string(79, '*') + "\r\n12-20-26 (08:14) " + (call % 2 ? "JOHN DOE" : "PETER PAN") +
             " (SPRINGFIELD, IL)  Node 1 @ 9600 bps\r\n      Message Left: CONF" + std::to_string(call % 7) +
             " #1003 (To: ALL)\r\n      Off Normally (08:59)\r\n";
    pcb.Write("CALLER", log);
  }
  static void WriteOwnFiles(const std::string& folder) {
    WriteAt(folder + "/PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    WriteAt(folder + "/PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"PETER PAN\",\"002\"\r\n");
    WriteAt(folder + "/PELTRANO.001", "\"CONF1\",\" 4\"\r\n");
    WriteAt(folder + "/PELTRANO.CNF", "\"CONF1\",\" 4\"\r\n");
  }
  testsupport::ProcessResult Run(const std::string& folder, const std::string& extra = "") {
    std::vector<std::string> arguments{"/F=" + pcb.path() + "/PCBOARD.DAT"};
    if (!extra.empty()) arguments.push_back(extra);
    return testsupport::RunPeltrano(folder, arguments);
  }
};

Files Snapshot(const std::string& folder) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name != "PELTRANO.ERR" && name != "FILLER") files[name] = ReadAt(entry.path().string());
  }
  return files;
}

TEST(DiskProcess, AFullDiskAtAnyPointOfTheRunLosesNothingAndSaysSo) {
  for (std::string extra : {"", "/S"}) {
    Bbs bbs;
    testsupport::TempDir roomy;
    Bbs::WriteOwnFiles(roomy.path());
    Files before = Snapshot(roomy.path());
    ASSERT_EQ(bbs.Run(roomy.path(), extra).exitStatus, 0);
    Files clean = Snapshot(roomy.path());

    // tmpfs hands out whole pages: from none free to enough for everything.
    for (std::size_t free = 0; free <= 8 * 4096; free += 4096) {
      SmallDisk disk(64);
      if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.why();
      Bbs::WriteOwnFiles(disk.path());
      disk.LeaveFree(free);
      auto result = bbs.Run(disk.path(), extra);
      std::string what = extra + " with " + std::to_string(free) + " bytes free";
      Files after = Snapshot(disk.path());
      testsupport::ExpectNothingLost(before, clean, after, extra == "/S", what);
      if (result.exitStatus != 0) {
        std::string log = ReadAt(disk.path() + "/PELTRANO.ERR");
        EXPECT_TRUE(log.find("Peltrano Error 61 ") != std::string::npos ||
                    result.err.find("Peltrano Error 61 ") != std::string::npos)
            << what << "\n"
            << log << result.err;
      }
    }
  }
}

TEST(DiskProcess, AReadOnlyFolderChangesNothingAndReportsOnStandardError) {
  Bbs bbs;
  SmallDisk disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.why();
  Bbs::WriteOwnFiles(disk.path());
  Files before = Snapshot(disk.path());
  ASSERT_TRUE(disk.MakeReadOnly());
  for (std::string extra : {"", "/S"}) {
    auto result = bbs.Run(disk.path(), extra);
    EXPECT_EQ(Snapshot(disk.path()), before) << extra;
    if (result.exitStatus == 0) continue;  // nothing had to be written
    EXPECT_EQ(result.exitStatus, 1) << extra;
    EXPECT_NE(result.err.find("Peltrano Error 70 "), std::string::npos) << extra << result.err;
    // The log could not be written either: the last line says where its entry went.
    EXPECT_TRUE(result.err.ends_with(
        "Program Aborted; PELTRANO.ERR could not be written: its entry is on standard error, above.\n"))
        << result.err;
    // Error 70 stands for EACCES and EROFS alike: the line gives the system's own reason.
    EXPECT_NE(result.err.find("peltrano: " + disk.path() + "/PELTRANO.ERR: Read-only file system\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("peltrano: " + disk.path() + "/PELTRANO.LCK: Read-only file system\n"), std::string::npos)
        << result.err;
  }
}

}  // namespace

namespace {

// The README's web page on a read-only file system (as under the service's
// read-only mounts): the line gives the system's reason, not the
// "Permission denied" that error 70 stands for as well.
TEST(DiskProcess, AnExportIntoAReadOnlyFileSystemGivesTheSystemsReason) {
  Bbs bbs;
  testsupport::TempDir data;
  Bbs::WriteOwnFiles(data.path());
  SmallDisk www(64);
  if (!www.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << www.why();
  ASSERT_TRUE(www.MakeReadOnly());
  auto result = bbs.Run(data.path(), "--html=" + www.path() + "/stats.html");
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  EXPECT_NE(result.err.find("peltrano: " + www.path() + "/stats.html: Read-only file system\n"), std::string::npos)
      << result.err;
  EXPECT_NE(ReadAt(data.path() + "/PELTRANO.ERR").find("Peltrano Error 70 at Program Line 450 "), std::string::npos);
}

}  // namespace
