#include "platform/process_services.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/shell_exit_word.h"
#include "platform/signals.h"

extern char** environ;

namespace platform {

// A key does not cut the wait short; a signal to end the program does.
void SleepingPauser::PauseSeconds(int seconds) { clock_.Sleep(seconds * 1000); }

namespace {

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

int SpoolerPrinter::PrintJob(const std::string& bytes) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return err::kDeviceTimeout;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  // What lp says (its request id, or why it refuses the job) would be
  // written over the menu's screen: the result is its exit status alone.
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) {
    posix_spawn_file_actions_adddup2(&actions, devNull, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
  }
  char program[] = "lp";
  char option[] = "-o";
  char raw[] = "raw";
  char* argv[] = {program, option, raw, nullptr};
  pid_t child = 0;
  int spawned = posix_spawnp(&child, "lp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  if (devNull >= 0) close(devNull);
  if (spawned != 0) {
    close(pipeEnds[1]);
    return err::kDeviceTimeout;
  }
  // A spooler that stops reading must not kill the program with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = write(pipeEnds[1], bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  close(pipeEnds[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  int status = WaitFor(child);
  if (status < 0) return err::kDeviceIO;
  // posix_spawnp reports a missing program through exit status 127.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return err::kDeviceTimeout;
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return err::kDeviceIO;
  return err::kNone;
}

namespace {

// The shell's start file (see shell_exit_word.h), for as long as the shell
// runs: private to this account, in TMPDIR or /tmp. The shell expands the
// name ENV gives, so a folder whose name the expansion would change is not
// used. Without the file the shell still starts, and only a POSIX sh then
// lacks EXIT.
class ShellStartFile {
 public:
  ShellStartFile() {
    const char* user = std::getenv("ENV");
    std::string text = ShellStartFileText(user ? std::optional<std::string>(user) : std::nullopt);
    const char* folder = std::getenv("TMPDIR");
    if (!folder || folder[0] != '/' || !PlainPath(folder)) folder = "/tmp";
    std::string name = std::string(folder) + "/peltrano-shell.XXXXXX";
    int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return;
    bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(descriptor) != 0 || !written) {
      unlink(name.c_str());
      return;
    }
    path_ = name;
  }
  ~ShellStartFile() {
    if (path_) unlink(path_->c_str());
  }
  ShellStartFile(const ShellStartFile&) = delete;
  ShellStartFile& operator=(const ShellStartFile&) = delete;
  const std::optional<std::string>& path() const { return path_; }

 private:
  static bool PlainPath(const char* path) {
    for (const char* c = path; *c; ++c)
      if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '/' && *c != '.' && *c != '_' && *c != '-')
        return false;
    return true;
  }
  std::optional<std::string> path_;
};

}  // namespace

int InteractiveShell::RunInteractiveShell() {
  const char* program = std::getenv("COMSPEC");
  if (!program || !*program) program = std::getenv("SHELL");
  if (!program || !*program) program = "/bin/sh";
  char* argv[] = {const_cast<char*>(program), nullptr};
  // Ctrl+C and Ctrl+\ typed in the shell are meant for the shell's own
  // commands, not for this program waiting behind it (as system() does);
  // the shell itself gets the default handling.
  struct sigaction ignore {
  }, previousInterrupt{}, previousQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &previousInterrupt);
  sigaction(SIGQUIT, &ignore, &previousQuit);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::optional<ShellStartFile> startFile;
  if (GetsStartFile(program)) startFile.emplace();
  std::vector<std::string> inherited;
  for (char** entry = environ; *entry; ++entry) inherited.emplace_back(*entry);
  std::vector<std::string> environment = ShellEnvironment(inherited, startFile ? startFile->path() : std::nullopt);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  // A bare name (COMSPEC=bash) is looked for on PATH, as a shell would.
  int spawned = posix_spawnp(&child, program, nullptr, &attributes, argv, envp.data());
  posix_spawnattr_destroy(&attributes);
  int status = spawned == 0 ? WaitFor(child) : 0;
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGQUIT, &previousQuit, nullptr);
  // posix_spawn itself reports a program that cannot be started. What the
  // shell ends with is the status of the sysop's last command (127 after a
  // command not found), no failure of ours.
  if (spawned != 0) return err::kFileNotFound;
  if (status < 0) return err::kDeviceIO;
  return err::kNone;
}

namespace {

// A message line can carry bytes of a file (item 30 of PCBOARD.DAT in
// "... Unavailable."). Where it goes to a terminal, a control byte shows as
// its glyph, so that no escape sequence from a file acts on the terminal;
// into a file or a pipe the line goes as it is.
void WriteLine(std::FILE* stream, const std::string& text) {
  std::string shown;
  const std::string* out = &text;
  if (isatty(fileno(stream))) {
    for (unsigned char byte : text) {
      if ((byte < 32 && byte != '\n' && byte != '\r' && byte != '\t') || byte == 127)
        AppendGlyphUtf8(shown, byte);
      else
        shown += static_cast<char>(byte);
    }
    out = &shown;
  }
  std::fwrite(out->data(), 1, out->size(), stream);
  std::fflush(stream);
}

}  // namespace

void StandardStreams::Out(const std::string& text) { WriteLine(stdout, text); }

int StandardStreams::Export(const std::string& bytes) {
  // A reader that has gone away (`| head`) is a failed write to report,
  // not SIGPIPE ending the program without a word.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::clearerr(stdout);
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  bool flushed = std::fflush(stdout) == 0;
  int error = errno;
  sigaction(SIGPIPE, &previous, nullptr);
  if (written && flushed) return err::kNone;
  return error != 0 ? ErrorNumberFromErrno(error) : err::kDeviceIO;
}

void StandardStreams::Err(const std::string& text) { WriteLine(stderr, text); }

}  // namespace platform
