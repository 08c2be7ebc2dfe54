#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

constexpr const char* kSetpriv = "/usr/bin/setpriv";

ProcessResult Run(const std::string& dir, const std::vector<std::string>& arguments, const std::string& fakeTime,
                  bool asOtherUser) {
  std::vector<std::string> command;
  if (asOtherUser) command = {kSetpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  if (!fakeTime.empty()) {
    for (const char* part : {"/usr/bin/faketime", "-f"}) command.push_back(part);
    command.push_back("@" + fakeTime);
  }
  command.push_back(PELTRANO_BINARY);
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Under faketime the sanitizer runtime is not the first library loaded;
  // a sanitized build would refuse to start without this.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry)
    if (std::string(*entry).rfind("ASAN_OPTIONS=", 0) != 0) environment.push_back(*entry);
  const char* asanOptions = getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") +
                        (asanOptions && *asanOptions ? ":" : "") + "verify_asan_link_order=0");
  return SpawnAndWait(dir, std::move(command), std::move(environment));
}

}  // namespace

ProcessResult SpawnAndWait(const std::string& dir, std::vector<std::string> command,
                           std::vector<std::string> environment, bool* killed) {
  std::vector<char*> argv, envp;
  for (auto& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string outPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".out";
  std::string errPath = outPath + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ProcessResult result;
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  result.out = Slurp(outPath);
  result.err = Slurp(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

bool RunningAsRoot() { return geteuid() == 0; }

std::string OtherUserSkipReason() {
  if (!RunningAsRoot()) return {};
  if (access(kSetpriv, X_OK) != 0) return "running as root without setpriv: no other user to test with";
  return {};
}

ProcessResult RunPeltrano(const std::string& dir, const std::vector<std::string>& arguments,
                          const std::string& fakeTime) {
  return Run(dir, arguments, fakeTime, false);
}

ProcessResult RunPeltranoAsOtherUser(const std::string& dir, const std::vector<std::string>& arguments,
                                     const std::string& fakeTime) {
  if (!RunningAsRoot()) return Run(dir, arguments, fakeTime, false);
  // nobody must be able to enter and write the data folder.
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  return Run(dir, arguments, fakeTime, true);
}

TempDir::TempDir() {
  char pattern[] = "/tmp/peltrano-run.XXXXXX";
  path_ = mkdtemp(pattern);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path full = path_ + "/" + name;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& name) const { return Slurp(path_ + "/" + name); }

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
    names.push_back(std::filesystem::relative(entry.path(), path_).string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
