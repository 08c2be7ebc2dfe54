// Peltrano: message statistics for the sysop of a PCBoard BBS.
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/host.h"
#include "platform/signals.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);

  platform::Host& host = platform::TheHost();
  host.Install(platform::RunningInTerminal() ? platform::TerminalServices()
                                             : platform::HeadlessServices());
  platform::InstallSignalHandlers();

  core::RunOutcome outcome = app::RunProgram(arguments);

  // The last screen stays visible; the lines that ended the program follow.
  host.display().Shutdown();
  std::string lines;
  for (const std::string& line : outcome.lines) lines += line + "\n";
  host.output().Out(lines);
  return outcome.exitStatus;
}
