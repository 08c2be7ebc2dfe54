/*
 * Sets up a test's surroundings and takes them down again: a fresh folder as current directory,
 * the fakes installed in the machine, and no pending signal. The machine owns the fakes, while
 * plain pointers to them stay with the test for setting input and checking what was recorded. The
 * helpers below read and write files in that folder and cells of the machine's screen.
 */
#include "support/fake_host.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cause_keeping_file_system.h"
#include "platform/signals.h"

namespace testsupport {

FakeHost::FakeHost() {
  char buffer[4096];
  previousDir_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
  // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
  // the X's.
  char pattern[] = "/tmp/peltrano-test.XXXXXX";
  dir = mkdtemp(pattern);
  // From here on, relative file names fall in the temporary folder.
  if (chdir(dir.c_str()) != 0) throw std::runtime_error("cannot enter " + dir);

  // The suite runs the scan's tests once more on the SSE2 line loop
  // (tests/CMakeLists.txt); by default the host takes the widest.
  if (const char* vectors = std::getenv("PELTRANO_TEST_VECTORS"); vectors && std::string(vectors) == "sse2")
    machine.UseVectors(platform::VectorWidth::kSse2);

  platform::HostServices services;
  auto clockOwner = std::make_unique<FixedClock>();
  auto pauserOwner = std::make_unique<RecordingPauser>();
  auto bellOwner = std::make_unique<CountingBell>();
  auto keysOwner = std::make_unique<ScriptedKeys>();
  auto displayOwner = std::make_unique<RecordingDisplay>();
  auto printerOwner = std::make_unique<RecordingPrinter>();
  auto shellOwner = std::make_unique<RecordingShell>();
  auto outputOwner = std::make_unique<CapturedOutput>();
  // The pointers are taken before the owners are moved from, which leaves those null. They hold as
  // long as the machine keeps these services.
  clock = clockOwner.get();
  pauser = pauserOwner.get();
  bell = bellOwner.get();
  keys = keysOwner.get();
  display = displayOwner.get();
  printer = printerOwner.get();
  shell = shellOwner.get();
  output = outputOwner.get();
  services.clock = std::move(clockOwner);
  services.pauser = std::move(pauserOwner);
  services.bell = std::move(bellOwner);
  services.keys = std::move(keysOwner);
  services.display = std::move(displayOwner);
  services.printer = std::move(printerOwner);
  services.shell = std::move(shellOwner);
  services.output = std::move(outputOwner);
  services.files = std::make_unique<platform::CauseKeepingFileSystem>();
  machine.Install(std::move(services));
  // The pending signal belongs to the process and not to this host, so one noted in an earlier
  // test would otherwise reach this one.
  platform::ClearPendingSignal();
}

FakeHost::~FakeHost() {
  platform::ClearPendingSignal();
  // The folder is left before it is removed, so that the process does not stay in a deleted
  // directory.
  if (chdir(previousDir_.c_str()) != 0) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// Replaces a file that is already there; binary mode keeps the line ends as given.
void FakeHost::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::string FakeHost::ReadFile(const std::string& name) const {
  std::ifstream in(dir + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FakeHost::Exists(const std::string& name) const { return std::filesystem::exists(dir + "/" + name); }

std::string FakeHost::ScreenText(int row, int from, int to) const {
  std::string text;
  // Both ends count, so columns 1 to 80 give 80 characters.
  for (int column = from; column <= to; ++column) text += static_cast<char>(CharAt(row, column));
  return text;
}

unsigned char FakeHost::CharAt(int row, int column) const {
  return platform::VideoBuffer::CharacterOf(machine.video().Get(row, column));
}

unsigned char FakeHost::AttrAt(int row, int column) const {
  return platform::VideoBuffer::AttributeOf(machine.video().Get(row, column));
}

}  // namespace testsupport
