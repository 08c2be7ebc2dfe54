#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Starts `command` in `dir` with exactly `environment`, standard input
// /dev/null, and waits for it: its exit status (128 + n after signal n) and
// what it wrote. `killed` tells that SIGKILL ended it.
ProcessResult SpawnAndWait(const std::string& dir, std::vector<std::string> command,
                           std::vector<std::string> environment, bool* killed = nullptr);

// Runs the built peltrano in `dir` with the given arguments, no terminal,
// under faketime at `fakeTime` ("2026-12-22 03:14:15") unless it is empty.
ProcessResult RunPeltrano(const std::string& dir, const std::vector<std::string>& arguments,
                          const std::string& fakeTime = "2026-12-22 03:14:15");

// Permissions are real only for a user other than root. As root the program
// can be run as nobody (setpriv); OtherUserSkipReason says why a test that
// needs that cannot run here (empty when it can).
std::string OtherUserSkipReason();
// As RunPeltrano, but as nobody:nogroup when the test runs as root (the
// folder is opened up for it); as the test's own user otherwise.
ProcessResult RunPeltranoAsOtherUser(const std::string& dir, const std::vector<std::string>& arguments,
                                     const std::string& fakeTime = "2026-12-22 03:14:15");
bool RunningAsRoot();

// A fresh temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> Names() const;  // sorted

 private:
  std::string path_;
};

}  // namespace testsupport
