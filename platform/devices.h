#pragma once
#include <string>

namespace platform {

// Whole-second waits for someone reading the screen; never cut short by a key.
class Pauser {
 public:
  virtual ~Pauser() = default;
  virtual void PauseSeconds(int seconds) = 0;
};

class Bell {
 public:
  virtual ~Bell() = default;
  virtual void Beep() = 0;
};

// Result of handing a print job to the spooler, as the printer service
// reported it on the PC: 0 when accepted, else a run-time error number
// (24 device time-out when the spooler cannot be started, 57 device I/O
// error when it refuses the job).
class Printer {
 public:
  virtual ~Printer() = default;
  virtual int PrintJob(const std::string& bytes) = 0;
};

// Runs the interactive command interpreter and waits for it to end.
// Returns 0, or a run-time error number when it cannot be started.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual int RunInteractiveShell() = 0;
};

}  // namespace platform
