// Peltrano: message statistics for the sysop of a PCBoard BBS.
#include <string>

#include "app/startup.h"
#include "core/command_line.h"
#include "platform/host.h"
#include "platform/signals.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  std::string tail = core::CommandTail(argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") tail = "/H";
  }

  platform::Host& host = platform::TheHost();
  host.Install(platform::RunningInTerminal() ? platform::TerminalServices()
                                             : platform::HeadlessServices());
  platform::InstallSignalHandlers();

  core::RunOutcome outcome = app::RunProgram(tail);

  // The last screen stays visible; the lines that ended the program follow.
  host.display().Shutdown();
  std::string lines;
  for (const std::string& line : outcome.lines) lines += line + "\n";
  host.output().Out(lines);
  return outcome.exitStatus;
}
