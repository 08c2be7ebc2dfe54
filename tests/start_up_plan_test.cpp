// Start-up decides every refusal of the command line and its inputs before
// it touches the data folder: a menu refused leaves no file behind, not
// even its own lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "menu_fixture.h"

namespace {

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(StartUpPlan, AMenuRefusedForItsInputsTouchesNothingInTheFolder) {
  struct Case {
    std::vector<std::string> arguments;
    bool pcbDatMissing;
    int exitStatus;
  };
  for (const Case& c :
       {Case{{"/F=PCBOARD.DAT", "/M", "--csv=PCBOARD.DAT"}, false, 2},
        Case{{"/F=PCBOARD.DAT", "/M", "--json=peltrano.lst"}, false, 2}, Case{{"/F=PCBOARD.DAT", "/M"}, true, 1}}) {
    SCOPED_TRACE(c.arguments.back());
    menutest::MenuSession menu({"ALICE"});
    if (c.pcbDatMissing) std::filesystem::remove(menu.host.dir + "/PCBOARD.DAT");
    const std::set<std::string> before = FilesIn(menu.host.dir);
    EXPECT_EQ(app::RunProgram(c.arguments, menu.invocation).exitStatus, c.exitStatus);
    EXPECT_EQ(FilesIn(menu.host.dir), before);
    EXPECT_FALSE(menu.host.Exists("PELTRANO.MNU"));
  }
}

}  // namespace
