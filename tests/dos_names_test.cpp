#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "support/fake_host.h"

namespace {

std::optional<std::string> Resolve(const std::string& name, const std::string& driveStart = "",
                                   bool forWriting = false) {
  platform::PosixFileSystem files;
  return platform::ResolveDosName(files, {name, driveStart, forWriting});
}

TEST(DosNames, PartsMatchInAnyCaseWithEitherSeparator) {
  testsupport::FakeHost host;
  host.WriteFile("peltrano.lst", "");
  std::filesystem::create_directories(host.dir + "/pcb/Logs");
  host.WriteFile("pcb/Logs/caller", "");
  EXPECT_EQ(Resolve("PELTRANO.LST"), "peltrano.lst");
  EXPECT_EQ(Resolve("PCB\\LOGS\\CALLER"), "pcb/Logs/caller");
  EXPECT_EQ(Resolve("PCB/LOGS/CALLER"), "pcb/Logs/caller");
  EXPECT_EQ(Resolve(host.dir + "/PCB/LOGS/CALLER"), host.dir + "/pcb/Logs/caller");
  EXPECT_EQ(Resolve("PCB\\LOGS\\MISSING"), std::nullopt);
  EXPECT_EQ(Resolve(""), std::nullopt);
  // Written anew: an existing file in another case is replaced, a new one
  // keeps the name as given; a missing folder cannot be written into.
  EXPECT_EQ(Resolve("PELTRANO.LST", "", true), "peltrano.lst");
  EXPECT_EQ(Resolve("PELTRANO.CNF", "", true), "PELTRANO.CNF");
  EXPECT_EQ(Resolve("NOFOLDER\\PELTRANO.CNF", "", true), std::nullopt);
}

// A drive is a letter and ":", as the resolver, the messages and the
// drive hints all take it: "1:X" is a file of that name, never drive 1.
TEST(DosNames, ADriveIsALetterAndAColon) {
  struct Case {
    const char* name;
    bool drive;
  } cases[] = {
      {"C:", true},  {"c:\\", true},   {"C:\\PCB\\CALLER", true},
      {"z:X", true}, {"1:", false},    {":x", false},
      {"", false},   {"C", false},     {"CC:", false},
      {"@:", false}, {"[:", false},    {"`:", false},
      {"{:", false}, {"\xC7:", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::HasDriveLetter(c.name), c.drive) << c.name;
}

TEST(DosNames, DriveLetterIsTheNearestFolderHoldingTheRest) {
  testsupport::FakeHost host;
  std::filesystem::create_directories(host.dir + "/bbs/PCB/MAIN");
  host.WriteFile("bbs/PCB/MAIN/PCBOARD.DAT", "");
  host.WriteFile("bbs/PCB/CALLER", "");
  std::string pcbFolder = host.dir + "/bbs/PCB/MAIN";
  auto real = [](const std::string& path) { return std::filesystem::canonical(path).string(); };
  EXPECT_EQ(Resolve("C:\\PCB\\CALLER", pcbFolder), real(host.dir + "/bbs/PCB/CALLER"));
  EXPECT_EQ(Resolve("c:\\pcb\\caller", pcbFolder), real(host.dir + "/bbs/PCB/CALLER"));
  EXPECT_EQ(Resolve("C:\\PCB\\MAIN\\PCBOARD.DAT", pcbFolder), real(host.dir + "/bbs/PCB/MAIN/PCBOARD.DAT"));
  EXPECT_EQ(Resolve("D:\\NOWHERE\\CALLER", pcbFolder), std::nullopt);
}

}  // namespace
