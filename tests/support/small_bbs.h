#pragma once
// A small BBS in a temporary folder for whole-process tests: PCBOARD.DAT
// naming CALLER, the caller log, the program's own files as a test writes
// them, and helpers for real modes and owners.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/pcboard_dat.h"
#include "support/process.h"
#include "support/run_fixture.h"

namespace testsupport {

// JOHN DOE (001) calls once and leaves one message in FIDONET.
struct SmallBbs {
  TempDir dir;
  SmallBbs() {
    dir.Write("PCBOARD.DAT", PcboardDat({{30, "CALLER"}, {90, "0"}}));
    dir.Write("PELTRANO.DAT", "12-01-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
    dir.Write("PELTRANO.LST", "\"JOHN DOE\",\"001\"\r\n");
    dir.Write("CALLER", LogOf({CallerLine("JOHN DOE"), MessageLine("FIDONET"), kLogoffLine}));
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  ProcessResult Run(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> arguments = {"/F=PCBOARD.DAT"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunPeltrano(dir.path(), arguments);
  }
  ProcessResult RunAsOtherUser() const { return RunPeltranoAsOtherUser(dir.path(), {"/F=PCBOARD.DAT"}); }
  mode_t Mode(const std::string& name) const {
    struct stat info {};
    lstat(Path(name).c_str(), &info);
    return info.st_mode & 07777;
  }
  void SetMode(const std::string& name, mode_t mode) const { chmod(Path(name).c_str(), mode); }
  // Hands a file to the user RunPeltranoAsOtherUser runs as (nobody when
  // the test runs as root), so that it may write it.
  void GiveToOtherUser(const std::string& name) const {
    if (RunningAsRoot() && chown(Path(name).c_str(), 65534, 65534) != 0) {
      // The test then sees the refusal it does not expect.
    }
  }
};

}  // namespace testsupport
