// Peltrano: message statistics for the sysop of a PCBoard BBS.
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/freed_memory.h"
#include "platform/host.h"
#include "platform/signals.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  platform::ReturnFreedBlocksToTheSystem();
  std::vector<std::string> arguments(argv + 1, argv + argc);

  // The machine the program runs on, built here and handed to the run.
  platform::Host host;
  host.Install(platform::RunningInTerminal() ? platform::TerminalServices() : platform::HeadlessServices());
  platform::InstallSignalHandlers();

  core::RunOutcome outcome = app::RunProgram(host, arguments);

  // The last screen stays visible; the lines that ended the program follow.
  host.display().Shutdown();
  std::string lines, failures;
  for (const core::EndLine& line : outcome.lines)
    (line.stream == core::EndStream::kError ? failures : lines) += line.text + "\n";
  // An export on standard output keeps it to itself: every line then goes
  // to standard error.
  if (!failures.empty()) host.output().Err(failures);
  if (outcome.linesToStandardError)
    host.output().Err(lines);
  else if (!lines.empty())
    host.output().Out(lines);
  return outcome.exitStatus;
}
