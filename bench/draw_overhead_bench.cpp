// What drawing costs a long statistics run: a loop over a million lines,
// each doing the work of one caller-log line and writing the line counter
// on the status line, as the run does. Run once in a terminal and once
// headless (output to a pipe or file) and compare; bench/draw_overhead.py
// does both.
//
//   draw_overhead_bench [lines] [result-file]
//
// The figure (mode, lines, seconds) goes to the result file, or to
// standard error when none is given.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text.h"
#include "platform/host.h"
#include "platform/terminal.h"
#include "textui/direct_video.h"
#include "textui/window_stack.h"
#include "textui/window_state.h"

namespace {

// Stands for sorting one caller-log line into its kind.
int ClassifyLine(const std::string& line) {
  if (line.compare(0, 6, "******") == 0) return 1;
  if (line.find("Off Normally") != std::string::npos) return 2;
  if (line.compare(0, 6, "      ") == 0 && line.find("Message Left:") != std::string::npos) return 3;
  return line.find('(', 17) != std::string::npos ? 4 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
  const char* resultFile = argc > 2 ? argv[2] : nullptr;
  bool terminal = platform::RunningInTerminal();
  platform::Host host;
  host.Install(terminal ? platform::TerminalServices() : platform::HeadlessServices());
  textui::WindowStack windows;
  textui::CreateWindowStack(windows, host);

  auto start = std::chrono::steady_clock::now();
  textui::FillArea(host, 1, 1, 24, 80, 32, textui::ColourAttribute(0, 9));
  textui::FillArea(host, 23, 2, 1, 78, 32, textui::ColourAttribute(15, 1));
  const std::string kinds[] = {"      Message Left: (to ALL) in MAIN BOARD", "JOHN DOE (2400) (L) Calling from NOWHERE",
                               "************************************", "      Opened Door 3", "      Off Normally"};
  int counted = 0;
  for (long i = 1; i <= lines; ++i) {
    counted += ClassifyLine(kinds[i % 5]);
    textui::PrintAt(host, 23, 10, core::PrintedNumber(i), textui::ColourAttribute(15, 1));
  }
  host.display().Flush();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  host.display().Shutdown();

  char result[160];
  std::snprintf(result, sizeof result, "mode=%s lines=%ld seconds=%.4f check=%d\n", terminal ? "terminal" : "headless",
                lines, seconds, counted);
  if (resultFile) {
    if (FILE* out = std::fopen(resultFile, "a")) {
      std::fputs(result, out);
      std::fclose(out);
    }
  } else {
    std::fputs(result, stderr);
  }
  return 0;
}
