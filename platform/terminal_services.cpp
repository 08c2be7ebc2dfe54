#include <unistd.h>

#include <cstdio>

#include "platform/cp437.h"
#include "platform/process_services.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"

namespace platform {
namespace {

class TerminalBell : public Bell {
 public:
  void Beep() override {
    // BEL moves nothing on the screen, so it may go past curses' buffer.
    ssize_t written = write(STDOUT_FILENO, "\a", 1);
    (void)written;
  }
};

// The lines that end the program, shown on the terminal's normal screen:
// code page 437 bytes as their glyphs, nothing raw.
class TerminalTextOutput : public TextOutput {
 public:
  void Out(const std::string& text) override { streams_.Out(Cp437TextToUtf8(text)); }
  void Err(const std::string& text) override { streams_.Err(Cp437TextToUtf8(text)); }
  int Export(const std::string& bytes) override { return streams_.Export(bytes); }

 private:
  StandardStreams streams_;
};

}  // namespace

bool RunningInTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

HostServices TerminalServices() {
  HostServices services = HeadlessServices();
  auto display = std::make_unique<TerminalDisplay>(*services.clock);
  services.keys = std::make_unique<TerminalKeys>(*display);
  services.display = std::move(display);
  services.pauser = std::make_unique<SleepingPauser>(*services.clock);
  services.bell = std::make_unique<TerminalBell>();
  services.output = std::make_unique<TerminalTextOutput>();
  return services;
}

}  // namespace platform
