#pragma once
#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/display.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/line_end_bits.h"
#include "platform/video_buffer.h"

namespace platform {

// Everything the program uses of the machine, in one place. The entry point
// builds one and installs the real services (a terminal or headless); tests
// build their own with fakes. Code above this folder reaches the machine
// only through the host it is handed.
struct HostServices {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Pauser> pauser;
  std::unique_ptr<Bell> bell;
  std::unique_ptr<KeySource> keys;
  std::unique_ptr<Display> display;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<TextOutput> output;
};

class Host {
 public:
  Host() = default;
  // The console draws into this host's own cell buffer: a host stays where
  // it was built, and everything is handed a reference to it.
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Clock& clock() { return *services_.clock; }
  Pauser& pauser() { return *services_.pauser; }
  Bell& bell() { return *services_.bell; }
  KeySource& keys() { return *services_.keys; }
  Display& display() { return *services_.display; }
  Printer& printer() { return *services_.printer; }
  Shell& shell() { return *services_.shell; }
  FileSystem& files() { return *services_.files; }
  TextOutput& output() { return *services_.output; }
  VideoBuffer& video() { return video_; }
  const VideoBuffer& video() const { return video_; }
  Console& console() { return console_; }
  // Where the DOS drives are that the sysop placed (--drive).
  DriveFolders& drives() { return drives_; }
  const DriveFolders& drives() const { return drives_; }

  // The vector instructions the caller log's lines are found with: the
  // widest the processor has, unless a test chooses.
  VectorWidth vectors() const { return vectors_; }
  void UseVectors(VectorWidth width) { vectors_ = width; }

  // Replaces the services; the screen and the console start afresh.
  void Install(HostServices services);
  HostServices& services() { return services_; }

 private:
  HostServices services_;
  VectorWidth vectors_ = WidestVectors();
  VideoBuffer video_;
  Console console_{video_, nullptr};
  DriveFolders drives_;
};

// Services for a run without a terminal: the real clock and files, output
// on standard output, no drawing, no keyboard, pauses skipped.
HostServices HeadlessServices();

}  // namespace platform
