#pragma once
#include <string>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/display.h"

namespace platform {

// Waits in whole seconds on the host's clock (used when someone is looking
// at the screen).
class SleepingPauser : public Pauser {
 public:
  explicit SleepingPauser(Clock& clock) : clock_(clock) {}
  void PauseSeconds(int seconds) override;

 private:
  Clock& clock_;
};

// The printed bytes go unconverted, as one job, to the print spooler
// (`lp -o raw`, found on PATH).
class SpoolerPrinter : public Printer {
 public:
  int PrintJob(const std::string& bytes) override;
};

// The program named by COMSPEC, else by SHELL, else /bin/sh.
class InteractiveShell : public Shell {
 public:
  int RunInteractiveShell() override;
};

class StandardStreams : public TextOutput {
 public:
  void Out(const std::string& text) override;
  void Err(const std::string& text) override;
  int Export(const std::string& bytes) override;
};

}  // namespace platform
