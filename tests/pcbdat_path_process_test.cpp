// The /F= path as the sysop types it: looked up as typed first, a part in
// another letter case only where the typed one does not exist, blanks kept,
// and shown as typed.
#include <gtest/gtest.h>

#include <string>

#include "support/small_bbs.h"

namespace {

using testsupport::TempDir;

// Two BBSes whose folders differ only in letter case, each with its own
// caller log: JOHN DOE leaves a message in ONE in the first, TWO in the other.
void WriteBbs(const TempDir& dir, const std::string& folder, const std::string& conference) {
  dir.Write(folder + "/PCBOARD.DAT", testsupport::PcboardDat({{30, dir.path() + "/" + folder + "/CALLER"}, {90, "0"}}));
  dir.Write(folder + "/CALLER",
            testsupport::LogOf({testsupport::CallerLine("JOHN DOE"), testsupport::MessageLine(conference)}));
}

TEST(PcbDatPathProcess, TheFolderTypedIsOpenedAndAnotherCaseOnlyWhereItDoesNotExist) {
  TempDir bbs;
  WriteBbs(bbs, "bbs1/PCB", "ONE");
  WriteBbs(bbs, "BBS1/PCB", "TWO");
  WriteBbs(bbs, "my bbs/Pcb", "BLANK");
  struct Case {
    std::string typed;
    std::string counted;
  } cases[] = {
      {"/bbs1/PCB/PCBOARD.DAT", "ONE"},     {"/BBS1/PCB/PCBOARD.DAT", "TWO"},
      {"/BBS1/pcb/pcboard.dat", "TWO"},  // only the parts not there as typed
      {"/my bbs/PCB/PCBOARD.DAT", "BLANK"}, {"\\my bbs\\pcb\\PCBOARD.DAT", "BLANK"},
  };
  for (const Case& c : cases) {
    TempDir data;
    data.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    data.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
    std::string typed = bbs.path() + c.typed;
    auto result = testsupport::RunPeltrano(data.path(), {"/F=" + typed});
    EXPECT_EQ(result.exitStatus, 0) << c.typed << result.out << result.err;
    EXPECT_EQ(data.Read("PELTRANO.001"), "\"" + c.counted + "\",\" 1\"\r\n") << c.typed;
  }
}

TEST(PcbDatPathProcess, AMissingPcbDatIsNamedAsTyped) {
  TempDir bbs;
  WriteBbs(bbs, "bbs1/PCB", "ONE");
  TempDir data;
  std::string typed = bbs.path() + "/Bbs1/pcb/PcBoard.Old";
  auto result = testsupport::RunPeltrano(data.path(), {"/F=" + typed});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE((result.out + result.err).find("ERROR:  Unable to Open " + typed + "!  Program aborted.\n"),
            std::string::npos);
  EXPECT_TRUE(data.Names().empty());
}

}  // namespace
