#include "stats/run_screen.h"

#include "core/state.h"
#include "platform/host.h"
#include "store/status_line.h"
#include "textui/direct_video.h"
#include "textui/window_stack.h"

namespace stats {
namespace {

constexpr int kStatusRow = 23;
constexpr int kNameColumn = 35;
constexpr int kNameBlanks = 24;
// A name runs on past its 24 places, but never beyond the status line's last
// column: wrapping onto rows 24 and 25 would scroll the whole run screen.
constexpr int kLastStatusColumn = 79;

struct StatusText {
  int column;
  int foreground;
  int background;
  const char* text;
};

// The status line of the scan, written left to right.
constexpr StatusText kScanStatusTexts[] = {
    {2, 13, 9, "Reading line number"},
    {28, 15, 9, "|"},
    {29, 13, 9, " User "},
    {60, 15, 9, "|"},
    {61, 13, 9, " User file"},
};

platform::Console& Console() { return platform::TheHost().console(); }

}  // namespace

void DrawRunScreen() {
  const core::ProgramState& s = core::State();
  textui::QFILL(1, 1, 24, 80, 32, textui::COLATTR(0, 9));
  textui::WOPEN(4, 6, 10, 70, textui::COLATTR(15, 2), 2, 2, 1);
  textui::WTITLE(1, "[ Peltrano v1.0 ]");
  textui::WPRINTC(2, "Location of PCBoard.Dat = " + s.PcbDatPath);
  textui::WPRINTC(6, "Using " + s.CallerLogPath + " for input");
  textui::WPRINTC(8, "From " + s.StartDate + " To " + platform::TheHost().clock().Today());
  platform::TheHost().display().Changed();
}

void ShowScanStatusLine() {
  store::ClearStatusLine();
  platform::Console& console = Console();
  for (const StatusText& part : kScanStatusTexts) {
    console.Locate(kStatusRow, part.column);
    console.SetColors(part.foreground, part.background);
    console.Write(part.text);
  }
  console.LineEnd();
  platform::TheHost().display().Changed();
}

void ShowLineNumber(core::Number lineNumber) {
  platform::Console& console = Console();
  console.Locate(kStatusRow, 21);
  console.WriteLine(core::PrintedNumber(lineNumber));
}

void ShowCallerName(const std::string& name) {
  platform::Console& console = Console();
  console.Locate(kStatusRow, kNameColumn);
  console.Write(std::string(kNameBlanks, ' '));
  console.Locate(kStatusRow, kNameColumn);
  console.SetColors(14, 9);
  console.WriteLine(std::string_view(name).substr(0, kLastStatusColumn - kNameColumn + 1));
}

}  // namespace stats
