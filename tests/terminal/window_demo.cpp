// A menu built on the window library, shown in a real terminal: the
// terminal tests drive it through a pseudo-terminal and read the screen.
//
//   window_demo          stippled background, a growing menu window with a
//                        right shadow, a blinking label on row 25; Enter
//                        shows the chosen item on row 24 ("Run a shell"
//                        runs $COMSPEC first), Esc (or the last item) ends it.
//   window_demo --quick  writes one end line, holding an escape sequence as
//                        a caller name from a file might, and ends before
//                        anything has to be drawn.
#include <array>
#include <string>
#include <string_view>

#include "core/error_trap.h"
#include "core/run_outcome.h"
#include "platform/host.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "textui/direct_video.h"
#include "textui/end_lines.h"
#include "textui/selection_bar.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace {

constexpr std::array<std::string_view, 4> kItems = {"First item", "Second item", "Run a shell", "Quit"};

// As the DOS shell of the menu does it: the terminal goes back to its
// normal mode while the shell runs and is taken back and redrawn after.
void RunShell(platform::Host& host) {
  host.display().Suspend();
  host.shell().RunInteractiveShell();
  host.display().Resume();
}

core::RunOutcome RunDemo(platform::Host& host, bool quick) {
  textui::WindowStack windows;
  textui::CreateWindowStack(windows, host);
  if (quick) return core::EndWithLine(0, "Window demo: nothing to draw \x1b[2J\x1b[31m\x07.");
  textui::FillArea(host, 1, 1, 24, 80, 177, textui::ColourAttribute(0, 7));
  textui::PrintAt(host, 25, 1, "blinking", textui::ColourAttribute(20, 1));
  textui::OpenWindow(windows, {.top = 4,
                               .left = 10,
                               .height = 6,
                               .width = 60,
                               .attr = textui::ColourAttribute(15, 2),
                               .frame = 2,
                               .shadow = textui::Shadow::kRight,
                               .grow = true});
  textui::DrawTitle(windows, 1, "[ Window demo ]");
  for (int choice = 1;;) {
    core::Result<int> chosen = textui::ChooseFromMenu(windows, {.items = kItems, .start = choice});
    // A signal, or a terminal that is gone.
    if (!chosen.ok()) return core::ReportFatalError(host, chosen.status().failure(), {});
    choice = *chosen;
    if (choice == static_cast<int>(kItems.size())) break;
    if (choice == 3) RunShell(host);
    textui::PrintAt(host, 24, 2, "Chosen: " + std::string(kItems[choice - 1]) + "   ", textui::ColourAttribute(14, 1));
  }
  textui::CloseWindow(windows);
  host.console().Locate(23, 1);
  return core::EndWithLine(0, "Window demo ended.");
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  platform::Host host;
  host.Install(platform::RunningInTerminal() ? platform::TerminalServices() : platform::HeadlessServices());
  platform::InstallSignalHandlers();
  core::RunOutcome outcome = RunDemo(host, quick);
  textui::ShowEndLines(host.console(), host.display(), outcome);
  host.display().Shutdown();
  std::string lines, failures;
  for (const std::string& line : outcome.ErrorLines()) failures += line + "\n";
  for (const std::string& line : outcome.OutputLines()) lines += line + "\n";
  host.output().Err(failures);
  host.output().Out(lines);
  return outcome.exitStatus;
}
