// A statistics run opens the caller log once and reads everything of it
// through that open file. A log removed, or rotated (renamed away and a new
// file put at its name, as a nightly script does), while the run reads it is
// counted to its end as the file it was; the history gets the same lines,
// and PELTRANO.POS describes that file, so the next run takes the new file
// at the name for a new log. The change lands at a known point: right after
// the scan's first read of the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/startup.h"
#include "support/fake_host.h"
#include "support/faulty_file_system.h"
#include "support/pcboard_dat.h"

namespace {

using testsupport::FakeHost;
using testsupport::FaultyFileSystem;
using Files = std::map<std::string, std::string>;

// Far more than the scan's first read takes, so that most of the log is
// read after its name has changed.
std::string LongLog(const std::string& firstCaller) {
  std::string log;
  for (int call = 0; call < 3000; ++call) {
    log += std::string(79, '*') + "\r\n";
    log += "12-20-26 (08:14) " +
           (call == 0  ? firstCaller
            : call % 3 ? "JOHN DOE"
                       : "SOMEONE ELSE") +
           " (SPRINGFIELD, IL)  Node 1 @ 9600 bps\r\n";
    log += "      Message Left: CONF" + std::to_string(call % 7) + " #1003 (To: ALL)\r\n";
    log += "      Off Normally (08:59)\r\n";
  }
  return log;
}

const std::string kOldLog = LongLog("PETER PAN");
// The log the rotation starts: other first bytes, so a new log.
const std::string kNewLog =
    "12-21-26 (00:01) JOHN DOE (SPRINGFIELD, IL)  Node 1 @ 9600 bps\r\n"
    "      Message Left: RIME #1 (To: ALL)\r\n      Off Normally (00:09)\r\n";

void WriteBbs(const FakeHost& host) {
  host.WriteFile("PCBOARD.DAT", testsupport::PcboardDat({{30, "CALLER"}}));
  host.WriteFile("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  host.WriteFile("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n\"PETER PAN\",\"002\"\r\n");
  host.WriteFile("CALLER", kOldLog);
}

// The data folder's own files, its path as "<folder>" and the devices and
// inodes of the logs left out (each host's log is a file of its own).
Files Snapshot(const FakeHost& host) {
  static const std::regex kHistoryLog(R"(("LOG"(,"[^"]*"){5}),"[0-9]*","[0-9]*")");
  static const std::regex kPositionLog(R"(("LOG"(,"[^"]*"){7}),"[0-9]*","[0-9]*")");
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(host.dir)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with("PELTRANO.")) continue;
    std::string content = host.ReadFile(name);
    for (std::size_t at; (at = content.find(host.dir)) != std::string::npos;)
      content.replace(at, host.dir.size(), "<folder>");
    if (name == "PELTRANO.HST") content = std::regex_replace(content, kHistoryLog, "$1,\"\",\"\"");
    if (name == "PELTRANO.POS") content = std::regex_replace(content, kPositionLog, "$1,\"\",\"\"");
    files[name] = content;
  }
  return files;
}

std::vector<std::string> Arguments(bool incremental) {
  return incremental ? std::vector<std::string>{"/F=PCBOARD.DAT", "/I"} : std::vector<std::string>{"/F=PCBOARD.DAT"};
}

TEST(CallerLogOnce, ALogRemovedOrRotatedDuringTheRunIsCountedAsTheFileOpened) {
  struct Change {
    const char* what;
    std::function<void(const FakeHost&)> act;
    bool rotated;
  };
  const std::vector<Change> changes = {
      {"removed", [](const FakeHost& host) { std::filesystem::remove(host.dir + "/CALLER"); }, false},
      {"rotated",
       [](const FakeHost& host) {
         std::filesystem::rename(host.dir + "/CALLER", host.dir + "/CALLER.1");
         host.WriteFile("CALLER", kNewLog);
       },
       true},
  };
  for (bool incremental : {false, true}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(change.what) + (incremental ? " in a run with /I" : " in a plain run"));
      // The same runs over the old log alone, then the new one put in its
      // place, as after a rotation between two runs. (A host works in its
      // folder while it lives: each in turn.)
      Files overTheOldLog, overTheNewLog;
      {
        FakeHost clean;
        WriteBbs(clean);
        ASSERT_EQ(app::RunProgram(clean, Arguments(incremental)).exitStatus, 0);
        overTheOldLog = Snapshot(clean);
        std::filesystem::remove(clean.dir + "/CALLER");
        clean.WriteFile("CALLER", kNewLog);
        ASSERT_EQ(app::RunProgram(clean, Arguments(incremental)).exitStatus, 0);
        overTheNewLog = Snapshot(clean);
      }
      FakeHost host;
      WriteBbs(host);
      FaultyFileSystem* files = FaultyFileSystem::Install(host);
      bool changed = false;
      files->ActAt(
          FaultyFileSystem::Op::kRead, "CALLER",
          [&] {
            change.act(host);
            changed = true;
          },
          1);
      EXPECT_EQ(app::RunProgram(host, Arguments(incremental)).exitStatus, 0);
      ASSERT_TRUE(changed);
      EXPECT_EQ(files->opened["CALLER"], 1);
      EXPECT_EQ(Snapshot(host), overTheOldLog);
      if (!change.rotated) continue;
      // The next run finds a new file at the name: a new log, counted from
      // its start, and its history added from there.
      EXPECT_EQ(app::RunProgram(host, Arguments(incremental)).exitStatus, 0);
      EXPECT_EQ(Snapshot(host), overTheNewLog);
    }
  }
}

}  // namespace
