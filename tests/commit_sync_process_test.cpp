// The commit starts the writing of all its new files, then syncs them from
// a few threads at once: a sync that fails in any of them (EIO injected by
// strace into the one file's fsync, whichever thread makes it), or a start
// of its writing that fails, fails the commit before the commit record,
// with nothing renamed, no record and no new file left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/pcboard_dat.h"
#include "support/process.h"
#include "support/run_fixture.h"
#include "support/traced_process.h"

namespace {

using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::TempDir;

std::map<std::string, std::string> Files(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.Names())
    if (name != "PELTRANO.ERR") files[name] = dir.Read(name);
  return files;
}

TEST(CommitSyncProcess, ASyncThatFailsInAnyThreadFailsTheCommitWithNothingRenamed) {
  if (std::string reason = testsupport::TracedRunSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  std::string list, calls;
  std::vector<std::string> lines;
  for (int user = 1; user <= 12; ++user) {
    std::string name = "USER " + std::to_string(user);
    list += "\"" + name + "\",\"" + std::string(user < 10 ? "00" : "0") + std::to_string(user) + "\"\r\n";
    for (const std::string& line : {CallerLine(name), MessageLine("RIME"), kLogoffLine}) lines.push_back(line);
  }
  struct Failing {
    const char* file;
    const char* calls;
  };
  for (const Failing& failing : std::vector<Failing>{{"PELTRANO.001.NEW", "fsync,fdatasync"},
                                                     {"PELTRANO.007.NEW", "fsync,fdatasync"},
                                                     {"PELTRANO.012.NEW", "fsync,fdatasync"},
                                                     {"PELTRANO.CNF.NEW", "fsync,fdatasync"},
                                                     {"PELTRANO.RPT.NEW", "fsync,fdatasync"},
                                                     {"PELTRANO.001.NEW", "sync_file_range"},
                                                     {"PELTRANO.012.NEW", "sync_file_range"},
                                                     {"PELTRANO.RPT.NEW", "sync_file_range"}}) {
    SCOPED_TRACE(std::string(failing.file) + " " + failing.calls);
    TempDir dir;
    dir.Write("PCBOARD.DAT", testsupport::PcboardDat({{30, "CALLER"}}));
    dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", list);
    dir.Write("CALLER", LogOf(lines));
    ASSERT_EQ(testsupport::RunPeltrano(dir.path(), {"/F=PCBOARD.DAT"}).exitStatus, 0);  // the old set
    const auto before = Files(dir);
    testsupport::ProcessResult run = testsupport::SpawnAndWait(
        dir.path(),
        {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-P", dir.path() + "/" + failing.file, "-e",
         std::string("trace=") + failing.calls, "-e", std::string("inject=") + failing.calls + ":error=EIO", "--",
         PELTRANO_BINARY, "/F=PCBOARD.DAT"},
        {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    EXPECT_EQ(Files(dir), before);  // no file replaced, no PELTRANO.JNL, no .NEW left
    const std::string errorLog = dir.Read("PELTRANO.ERR");
    EXPECT_NE(errorLog.find("57"), std::string::npos) << errorLog;  // the device I/O error
    // The system's own reason, for the file whose new file failed,
    // whichever thread synced it.
    const std::string target = std::string(failing.file).substr(0, std::string(failing.file).size() - 4);
    EXPECT_NE(run.err.find("peltrano: " + dir.path() + "/" + target + ": Input/output error\n"), std::string::npos)
        << run.err;
  }
}

}  // namespace
