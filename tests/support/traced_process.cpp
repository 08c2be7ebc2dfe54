#include "support/traced_process.h"

#include <fcntl.h>
#include <glob.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/process.h"

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kStrace = "/usr/bin/strace";

// Where the libfaketime package put its preload library (a folder named
// after the machine's architecture on Debian).
std::string FakeTimeLibrary() {
  for (const char* pattern : {"/usr/lib/*/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1",
                              "/usr/local/lib/faketime/libfaketime.so.1"}) {
    glob_t found{};
    std::string path;
    if (glob(pattern, 0, nullptr, &found) == 0 && found.gl_pathc > 0) path = found.gl_pathv[0];
    globfree(&found);
    if (!path.empty()) return path;
  }
  return {};
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Joined(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
  return list;
}

// What the program itself is given: the clock standing at the date (the
// monotonic clock left real, for the program's own pauses), libfaketime's
// objects for the run, and (for a sanitized build, whose runtime is then
// not the first library loaded) leave to start. LeakSanitizer cannot work
// under ptrace, so a sanitized build looks for leaks in the other tests only.
std::vector<std::string> ProgramEnvironment(const std::string& fakeTime, const FakeTimeObjects& objects) {
  const char* asanOptions = getenv("ASAN_OPTIONS");
  return {"LD_PRELOAD=" + FakeTimeLibrary(), "FAKETIME=" + fakeTime, "FAKETIME_DONT_FAKE_MONOTONIC=1",
          objects.Variable(),
          std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") + (asanOptions && *asanOptions ? ":" : "") +
              "verify_asan_link_order=0:detect_leaks=0"};
}

// The test's own environment less what ProgramEnvironment sets.
std::vector<std::string> BaseEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    std::string variable(*entry);
    if (variable.rfind("LD_PRELOAD=", 0) == 0 || variable.rfind("FAKETIME", 0) == 0 ||
        variable.rfind("ASAN_OPTIONS=", 0) == 0)
      continue;
    environment.push_back(variable);
  }
  return environment;
}

// A call's line without the blanks strace pads its result with:
// "unlink(\"x\")       = 0" as "unlink(\"x\") = 0".
std::string WithoutPadding(const std::string& call) {
  std::size_t result = call.rfind(" = ");
  std::size_t end = call.find_last_not_of(' ', result);
  return result == std::string::npos || end == std::string::npos ? call : call.substr(0, end + 1) + call.substr(result);
}

// What the trace says: the calls of each system call, and how the program
// ended. Each line is "PID name(arguments) = result", or at the end "PID
// +++ exited with 0 +++" or "PID +++ killed by SIGKILL +++".
void ParseTrace(const std::string& trace, TracedRun& run) {
  std::istringstream lines(trace);
  std::string line;
  std::map<std::pair<std::string, std::string>, int> byThread;  // (thread, call): calls
  // The program ends last, after its threads and any program it ran: its
  // end is the trace's last "+++" line.
  std::string end;
  // A call that another thread's interrupted is continued on a later line:
  // "1237  fsync(6</x> <unfinished ...>", then "1237  <... fsync resumed>) = 0".
  std::map<std::string, std::string> unfinished;
  while (std::getline(lines, line)) {
    // The number is padded to five places: "1237  fsync(6) = 0".
    std::size_t space = line.find(' '), start = line.find_first_not_of(' ', space);
    if (space == std::string::npos || start == std::string::npos) continue;
    std::string pid = line.substr(0, space), rest = line.substr(start);
    const std::string kUnfinished = " <unfinished ...>";
    if (rest.ends_with(kUnfinished)) {
      unfinished[pid] = rest.substr(0, rest.size() - kUnfinished.size());
    } else if (rest.starts_with("<... ")) {
      std::size_t resumed = rest.find(" resumed>");
      if (resumed != std::string::npos && unfinished.count(pid))
        run.returned.push_back(WithoutPadding(unfinished[pid] + rest.substr(resumed + 9)));
      unfinished.erase(pid);
      continue;  // counted where it began
    } else if (rest.find('(') != std::string::npos && rest.find(" = ") != std::string::npos) {
      run.returned.push_back(WithoutPadding(rest));
    }
    if (rest.starts_with("+++ ")) end = rest;
    std::size_t paren = rest.find('(');
    if (paren == std::string::npos || paren == 0) continue;
    std::string name = rest.substr(0, paren);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) continue;
    ++run.calls[name];
    int& inThread = ++byThread[{pid, name}];
    run.callsInOneThread[name] = std::max(run.callsInOneThread[name], inThread);
  }
  if (end == "+++ killed by SIGKILL +++") {
    run.killed = true;
    run.exitStatus = 128 + SIGKILL;
  }
  if (end.starts_with("+++ exited with ")) run.exitStatus = std::stoi(end.substr(16));
}

TracedRun Spawn(const std::string& dir, std::vector<std::string> command, std::vector<std::string> environment) {
  TracedRun run;
  ProcessResult result = SpawnAndWait(dir, std::move(command), std::move(environment), &run.killed);
  run.exitStatus = result.exitStatus;
  run.out = std::move(result.out);
  run.err = std::move(result.err);
  return run;
}

}  // namespace

std::string TracedRunSkipReason() {
  if (access(kStrace, X_OK) != 0) return "strace is not installed (scripts/install-deps.sh installs it)";
  if (FakeTimeLibrary().empty()) return "libfaketime is not installed (scripts/install-deps.sh installs it)";
  // A container without the right to trace gives strace nothing to work with.
  static const bool canTrace =
      std::system((std::string(kStrace) + " -f -o /dev/null /bin/true >/dev/null 2>&1").c_str()) == 0;
  if (!canTrace) return "strace cannot trace processes here (ptrace is not permitted)";
  return {};
}

FakeTimeObjects::FakeTimeObjects() {
  static int made = 0;
  std::string base = "/peltrano-trace-" + std::to_string(getpid()) + "-" + std::to_string(made++);
  semaphore_ = base + "-sem";
  memory_ = base + "-shm";
  sem_t* semaphore = sem_open(semaphore_.c_str(), O_CREAT | O_EXCL, 0600, 1);
  if (semaphore == SEM_FAILED) throw std::runtime_error("sem_open " + semaphore_);
  sem_close(semaphore);
  int memory = shm_open(memory_.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
  if (memory < 0) throw std::runtime_error("shm_open " + memory_);
  // Zeros, larger than the library's record: the clock stands still
  // (ProgramEnvironment), so the start time kept there is never used.
  int sized = ftruncate(memory, 4096);
  close(memory);
  if (sized != 0) throw std::runtime_error("ftruncate " + memory_);
}

// The library only opens objects it is given, and never removes them.
FakeTimeObjects::~FakeTimeObjects() {
  sem_unlink(semaphore_.c_str());
  shm_unlink(memory_.c_str());
}

std::string FakeTimeObjects::Variable() const { return "FAKETIME_SHARED=" + semaphore_ + " " + memory_; }

TracedCommand::TracedCommand(const std::string& dir, const std::vector<std::string>& arguments,
                             const std::string& fakeTime, const std::vector<std::string>& traced,
                             const std::optional<Injection>& injection, bool instantPauses)
    : tracePath_(dir + "/../" + std::filesystem::path(dir).filename().string() + ".trace") {
  // strace tampers only with the calls it traces.
  std::vector<std::string> names = traced;
  if (injection) names.push_back(injection->syscall);
  if (instantPauses) names.insert(names.end(), {"nanosleep", "clock_nanosleep"});
  // -y: a descriptor is shown with its path.
  argv_ = {kStrace, "-f", "-y", "-o", tracePath_, "-e", "trace=" + Joined(names)};
  if (injection) {
    argv_.push_back("-e");
    std::string what = !injection->error.empty()    ? ":error=" + injection->error
                       : !injection->signal.empty() ? ":signal=" + injection->signal
                                                    : ":signal=KILL";
    argv_.push_back("inject=" + injection->syscall + what + ":when=" + std::to_string(injection->when));
  }
  if (instantPauses) {
    argv_.push_back("-e");
    argv_.push_back("inject=nanosleep,clock_nanosleep:retval=0");
  }
  // Only the program gets the preload: strace itself keeps the real clock.
  for (const std::string& variable : ProgramEnvironment(fakeTime, objects_)) {
    argv_.push_back("-E");
    argv_.push_back(variable);
  }
  argv_.push_back("--");
  argv_.push_back(PELTRANO_BINARY);
  argv_.insert(argv_.end(), arguments.begin(), arguments.end());
}

TracedCommand::~TracedCommand() {
  std::error_code ignored;
  std::filesystem::remove(tracePath_, ignored);
}

void TracedCommand::ReadTrace(TracedRun& run) const {
  run.calls.clear();
  run.returned.clear();
  run.callsInOneThread.clear();
  run.killed = false;
  ParseTrace(Slurp(tracePath_), run);
}

TracedRun RunPeltranoTraced(const std::string& dir, const std::vector<std::string>& arguments,
                            const std::string& fakeTime, const std::vector<std::string>& traced,
                            const std::optional<Injection>& injection) {
  TracedCommand command(dir, arguments, fakeTime, traced, injection);
  TracedRun run = Spawn(dir, command.argv(), BaseEnvironment());
  command.ReadTrace(run);
  return run;
}

TracedRun RunPeltranoAt(const std::string& dir, const std::vector<std::string>& arguments,
                        const std::string& fakeTime) {
  std::vector<std::string> command = {PELTRANO_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  FakeTimeObjects objects;
  std::vector<std::string> environment = BaseEnvironment();
  for (const std::string& variable : ProgramEnvironment(fakeTime, objects)) environment.push_back(variable);
  return Spawn(dir, command, environment);
}

}  // namespace testsupport
