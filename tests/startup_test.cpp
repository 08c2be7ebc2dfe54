#include <gtest/gtest.h>

#include "core/command_line.h"

namespace {

TEST(Switches, FoundAnywhereWithTheFValueLeftOut) {
  struct Case {
    const char* line;
    bool help, hasPcbDat, menu, reset;
    const char* path;
  } cases[] = {
      {"/F=C:\\PCB\\PCBOARD.DAT", false, true, false, false, "C:\\PCB\\PCBOARD.DAT"},
      {"/M /F=C:\\PCB\\PCBOARD.DAT /S", false, true, true, true, "C:\\PCB\\PCBOARD.DAT"},
      {"/HELP /F=X", true, true, false, false, "X"},
      {"/F=/HOME/X/PCBOARD.DAT", false, true, false, false, "/HOME/X/PCBOARD.DAT"},
      {"/F=/MNT/X/PCBOARD.DAT", false, true, false, false, "/MNT/X/PCBOARD.DAT"},
      {"/F=/SRV/X/PCBOARD.DAT", false, true, false, false, "/SRV/X/PCBOARD.DAT"},
      {"/F= /M", false, true, true, false, ""},
      {"/F=", false, true, false, false, ""},
      {"/M /S", false, false, true, true, ""},
  };
  for (const auto& c : cases) {
    core::Switches s = core::ParseSwitches(c.line);
    EXPECT_EQ(s.help, c.help) << c.line;
    EXPECT_EQ(s.hasPcbDat, c.hasPcbDat) << c.line;
    EXPECT_EQ(s.menu, c.menu) << c.line;
    EXPECT_EQ(s.reset, c.reset) << c.line;
    EXPECT_EQ(s.pcbDatPath, c.path) << c.line;
  }
}

TEST(Switches, CommandTailJoinsArgumentsWithSingleBlanks) {
  const char* argv[] = {"peltrano", "  /f=c:\\pcb\\pcboard.dat", "/m"};
  EXPECT_EQ(core::CommandTail(3, argv), "/f=c:\\pcb\\pcboard.dat /m");
}

}  // namespace
