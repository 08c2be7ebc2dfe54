#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the built peltrano in `dir` with the given arguments, no terminal,
// under faketime at `fakeTime` ("2026-12-22 03:14:15") unless it is empty.
ProcessResult RunPeltrano(const std::string& dir, const std::vector<std::string>& arguments,
                          const std::string& fakeTime = "2026-12-22 03:14:15");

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
