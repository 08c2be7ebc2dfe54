/*
 * Runs the built program as a process of its own in a temporary folder laid out as a BBS
 * installation, and judges it from outside. A test writes the program's files, runs it with some
 * switches, then checks the exit status, standard error and the files left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/process.h"

namespace {

// Read in binary, so that the line ends reach the copy unchanged.
std::string ExamplePcboardDat() {
  std::ifstream in(std::string(PELTRANO_SOURCE_DIR) + "/examples/bbs/PCB/PCBOARD.DAT", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A BBS folder with PCBOARD.DAT under PCB/ and the program's files in `run`.
struct Installation {
  testsupport::TempDir root;
  // Uses root, so it has to be declared after it: members are initialised in the order of their
  // declaration. As a folder below the root, it leaves room for files beside the installation.
  std::string run = root.path() + "/run";
  Installation() {
    root.Write("run/PCB/PCBOARD.DAT", ExamplePcboardDat());
    root.Write("run/PCB/CALLER", "");
  }
  void Write(const std::string& name, const std::string& bytes) { root.Write("run/" + name, bytes); }
  std::string Read(const std::string& name) { return root.Read("run/" + name); }
  bool Exists(const std::string& name) { return root.Exists("run/" + name); }
  testsupport::ProcessResult Run(std::vector<std::string> switches) {
    // The path of PCBOARD.DAT goes in front of the switches a test asks for.
    switches.insert(switches.begin(), "/F=" + run + "/PCB/PCBOARD.DAT");
    return testsupport::RunPeltrano(run, switches);
  }
};

TEST(StoreProcess, ResetWithoutTheMenuErasesTheStatisticsAndKeepsTheList) {
  Installation bbs;
  bbs.Write("PELTRANO.DAT", "01-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  // Seen from the run folder, the last entry's "../victim" names the file written beside it below.
  // The reset must not follow it out of the folder.
  const std::string list = "\"ANN\",\"001\"\r\n\"**\",\"002\"\r\n\"CARL\",\"../victim\"\r\n";
  bbs.Write("PELTRANO.LST", list);
  bbs.root.Write("victim", "not ours");
  for (const char* name : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003", "PELTRANO.CNF"})
    bbs.Write(name, "\"MAIN\",\" 3\"\r\n");

  testsupport::ProcessResult result = bbs.Run({"/S"});  // no keyboard: a wait would end it

  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_EQ(bbs.Read("PELTRANO.DAT"), "12-22-2026\r\n 20 \r\n 40 \r\n 40 \r\n");
  for (const char* name : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003"}) EXPECT_FALSE(bbs.Exists(name)) << name;
  // The statistics run that follows (over an empty caller log) writes the
  // conference totals of that run only.
  EXPECT_EQ(bbs.Read("PELTRANO.CNF"), "");
  EXPECT_EQ(bbs.Read("PELTRANO.LST"), list);
  EXPECT_EQ(bbs.root.Read("victim"), "not ours");
  EXPECT_FALSE(bbs.Exists("PELTRANO.ERR"));
}

TEST(StoreProcess, AListEndingInsideAnEntryEndsTheProgramWithAnErrorEntry) {
  Installation bbs;
  // The list breaks off after the comma, so BOB has a name but no number.
  const std::string list = "\"ANN\",\"001\"\r\n\"BOB\",";
  bbs.Write("PELTRANO.LST", list);
  testsupport::ProcessResult result = bbs.Run({});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("Program Aborted; See PELTRANO.ERR for details."), std::string::npos);
  EXPECT_EQ(bbs.Read("PELTRANO.ERR"), std::string(59, '*') +
                                          "\r\nPeltrano Error 62 at Program Line 210 on 12-22-2026 at 03:14:15\r\n"
                                          "Choked at line 0 in C:\\PCB\\CALLER\r\n");
  // The run that failed must leave the list byte for byte as it was.
  EXPECT_EQ(bbs.Read("PELTRANO.LST"), list);
}

}  // namespace
