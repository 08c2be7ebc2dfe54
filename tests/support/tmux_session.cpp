#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kTmux = "/usr/bin/tmux";
constexpr const char* kSession = "peltrano";

// `argv`'s standard output; standard input and error are /dev/null.
std::string Output(const std::vector<std::string>& command) {
  std::vector<std::string> parts = command;
  std::vector<char*> argv;
  for (auto& part : parts) argv.push_back(part.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  close(pipeEnds[0]);
  if (spawned != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return output;
}

// The time between two looks at the screen.
void Moment() {
  timespec rest{0, 10'000'000};
  nanosleep(&rest, nullptr);
}

}  // namespace

std::string TmuxSkipReason() {
  return access(kTmux, X_OK) == 0 ? "" : "tmux is not installed (scripts/install-deps.sh installs it)";
}

TmuxSession::TmuxSession(const std::string& dir, const std::vector<std::string>& argv, int columns, int rows)
    : socket_(dir + "/../" + std::filesystem::path(dir).filename().string() + ".tmux") {
  // A server of its own each time: the one before may still be ending.
  static int started = 0;
  socket_ += std::to_string(started++);
  // No status line: the pane is the whole terminal.
  std::string config = socket_ + ".conf";
  std::ofstream(config) << "set -g status off\nset -g remain-on-exit on\n";
  std::vector<std::string> command = {"-f", config, "new-session", "-d", "-s", kSession, "-c", dir};
  command.insert(command.end(), {"-x", std::to_string(columns), "-y", std::to_string(rows)});
  command.insert(command.end(), argv.begin(), argv.end());
  Tmux(command);
  std::filesystem::remove(config);
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove(socket_, ignored);
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {kTmux, "-S", socket_});
  return Output(arguments);
}

std::string TmuxSession::Screen() const { return Tmux({"capture-pane", "-p", "-t", kSession}); }

bool TmuxSession::Ended() const { return Tmux({"display-message", "-p", "-t", kSession, "#{pane_dead}"}) == "1\n"; }

bool TmuxSession::WaitFor(const std::string& text, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    if (Screen().find(text) != std::string::npos) return true;
    if (Ended()) return Screen().find(text) != std::string::npos;
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut_ = true;
      return false;
    }
    Moment();
  }
}

bool TmuxSession::WaitForEnd(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!Ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut_ = true;
      return false;
    }
    Moment();
  }
  return true;
}

void TmuxSession::Keys(const std::vector<std::string>& names) const {
  std::vector<std::string> command = {"send-keys", "-t", kSession};
  command.insert(command.end(), names.begin(), names.end());
  Tmux(command);
}

void TmuxSession::Type(const std::string& text) const { Tmux({"send-keys", "-t", kSession, "-l", text}); }

}  // namespace testsupport
