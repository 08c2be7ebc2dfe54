/*
 * Starts the program with posix_spawn, its output going to two files, and follows it by polling.
 * Running() is the centre: it reaps the process once it has ended, keeps its status and sets pid_
 * to -1, and the waits and the destructor rely on that. Output is read back from the files, so it
 * can be looked at while the program still runs.
 */
#include "support/background_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

// When no library lies at this path, the dynamic loader warns and starts the program without it,
// at the real time.
constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Reads the file anew from its start at each call. One that cannot be opened gives an empty
// string, which the polling callers take as no text yet.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

BackgroundPeltrano::BackgroundPeltrano(const std::string& dir, const std::vector<std::string>& arguments,
                                       const std::string& fakeTime) {
  // Process id and counter keep the names apart between test processes and between starts in the
  // same folder: for folder a, process 70 and the second start, the files are a.70-2.out and
  // a.70-2.err. They lie beside the folder, so the program does not find them among its own files.
  static int started = 0;
  std::string stem = dir + "/../" + std::filesystem::path(dir).filename().string() + "." + std::to_string(getpid()) +
                     "-" + std::to_string(++started);
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  std::vector<std::string> command = {PELTRANO_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // These pointers go into the strings of command, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (auto& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);

  // The three variables set below are left out of the copy, so that none stands in the environment
  // twice.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    std::string variable = *entry;
    if (!variable.starts_with("ASAN_OPTIONS=") && !variable.starts_with("LD_PRELOAD=") &&
        !variable.starts_with("FAKETIME="))
      environment.push_back(variable);
  }
  if (!fakeTime.empty()) {
    environment.push_back(std::string("LD_PRELOAD=") + kFakeTimeLibrary);
    // With the @ the clock starts at this time and runs on from there.
    environment.push_back("FAKETIME=@" + fakeTime);
  }
  // AddressSanitizer refuses to start when another library is preloaded ahead of its runtime,
  // unless this check is off. Options already set are kept: "detect_leaks=0" becomes
  // "detect_leaks=0:verify_asan_link_order=0".
  const char* asanOptions = getenv("ASAN_OPTIONS");
  environment.push_back(std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") +
                        (asanOptions && *asanOptions ? ":" : "") + "verify_asan_link_order=0");
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child inherits the current folder, so it is changed around the spawn, for the whole test
  // process. The child opens the output files from there too, so dir must be absolute for both
  // sides to mean the same files.
  std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  std::filesystem::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start peltrano");
}

BackgroundPeltrano::~BackgroundPeltrano() {
  // SIGTERM first: the program ends cleanly on it, and so does libfaketime,
  // which leaves its semaphores behind when SIGKILL ends a process.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (Running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Still set only when the process outlasted the two seconds, as Running() clears pid_ on reaping
  // it.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(outPath_, ignored);
  std::filesystem::remove(errPath_, ignored);
}

void BackgroundPeltrano::Send(int signal) {
  // The check matters: kill() with -1 would signal every process the user may signal.
  if (pid_ > 0) kill(pid_, signal);
}

bool BackgroundPeltrano::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG waitpid returns 0 at once while the child runs.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  // An end by signal is given as a shell gives it: SIGTERM, 15, becomes 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

ProcessResult BackgroundPeltrano::Wait(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ProcessResult result;
  // Asked before the files are read, so the output of an ended process is complete. After a
  // timeout the process runs on and the output is what it wrote so far.
  result.exitStatus = Running() ? -1 : status_;
  result.out = Slurp(outPath_);
  result.err = Slurp(errPath_);
  return result;
}

std::string BackgroundPeltrano::ErrSoFar() const { return Slurp(errPath_); }

bool BackgroundPeltrano::WaitForErr(const std::string& text, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ErrSoFar().find(text) != std::string::npos) return true;
    // Looked at once more, as the text may have been written between the read above and the end.
    if (!Running()) return ErrSoFar().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool BackgroundPeltrano::WaitForKernelWait(const std::vector<std::string>& places, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline && Running()) {
    std::string where = Slurp("/proc/" + std::to_string(pid_) + "/wchan");
    // Part of the name is enough: "pipe" also fits a kernel function such as pipe_read.
    for (const std::string& place : places)
      if (where.find(place) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace testsupport
