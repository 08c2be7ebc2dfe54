#include "menu/run_screen.h"

#include <algorithm>

#include "core/interaction.h"
#include "menu/scan_status.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/direct_video.h"
#include "textui/status_line.h"
#include "textui/status_row.h"
#include "textui/window_stack.h"

namespace menu {
namespace {

using textui::Attr;
using textui::kStatusFirstColumn;
using textui::kStatusRow;
constexpr int kLineNumberColumn = 21;
constexpr std::string_view kNameBlanks = "                        ";
static_assert(kNameBlanks.size() == kCallerNameBlanks);

struct StatusText {
  int column;
  textui::Colours colours;
  const char* text;
};

// The status line of the scan, written left to right.
constexpr StatusText kScanStatusTexts[] = {
    {kStatusFirstColumn, Attr::kRunLabel, "Reading line number"},
    {28, Attr::kRunSeparator, "|"},
    {29, Attr::kRunLabel, " User "},
    {60, Attr::kRunSeparator, "|"},
    {61, Attr::kRunLabel, " User file"},
};

}  // namespace

void DrawRunScreen(textui::WindowStack& windows, const RunPaths& paths, const std::string& startDate) {
  platform::Host& host = *windows.host;
  textui::FillArea(host, 1, 1, 24, 80, 32, textui::ColourAttribute(Attr::kRunBackdrop));
  textui::OpenWindow(windows, {.top = 4,
                               .left = 6,
                               .height = 10,
                               .width = 70,
                               .attr = textui::ColourAttribute(Attr::kMainWindow),
                               .frame = 2,
                               .shadow = textui::Shadow::kRight,
                               .grow = true});
  // "v1.0" as on every screen, kept as it was first drawn whatever the
  // release; --version gives the package's version.
  textui::DrawTitle(windows, 1, "[ Peltrano v1.0 ]");
  textui::PrintCentredInWindow(windows, 2, "Location of PCBoard.Dat = " + paths.pcbDat);
  textui::PrintCentredInWindow(windows, 6, "Using " + paths.callerLog + " for input");
  textui::PrintCentredInWindow(windows, 8, "From " + startDate + " To " + host.clock().Today());
  host.display().Changed();
}

void ShowScanStatusLine(platform::Host& host) {
  platform::Console& console = host.console();
  textui::ClearStatusLine(console);
  for (const StatusText& part : kScanStatusTexts) {
    console.Locate(kStatusRow, part.column);
    textui::UseColours(console, part.colours);
    console.Write(part.text);
  }
  console.LineEnd();
  host.display().Changed();
}

LineNumberDisplay::LineNumberDisplay(platform::Host& host) : console_(host.console()), video_(host.video()) {}

void LineNumberDisplay::Show(core::Number lineNumber) {
  const unsigned char attribute = console_.Attribute();
  if (lineNumber == shown_ + 1 && attribute == attribute_ && length_ > 0 && Increment()) {
    shown_ = lineNumber;
  } else {
    ShowInFull(lineNumber, attribute);
  }
  // Where the line end after the number leaves the cursor: the number never
  // reaches the last column, so nothing scrolls.
  console_.Locate(kStatusRow + 1, 1);
}

// The next number from the one on screen: its digits counted up in place,
// and only those that changed written (mostly the last). Nothing else
// writes these cells while the log is read. False when the number grows by
// a digit.
bool LineNumberDisplay::Increment() {
  int digit = length_ - 2;
  while (digit >= 1 && text_[digit] == '9') text_[digit--] = '0';
  if (digit < 1) return false;
  ++text_[digit];
  // Digits only: stored as the console would store them, in its colours.
  for (int place = digit; place < length_ - 1; ++place)
    video_.Set(kStatusRow, kLineNumberColumn + place,
               platform::VideoBuffer::MakeCell(static_cast<unsigned char>(text_[place]), attribute_));
  return true;
}

void LineNumberDisplay::ShowInFull(core::Number lineNumber, unsigned char attribute) {
  std::string printed = core::PrintedNumber(lineNumber);
  length_ = static_cast<int>(printed.size());
  printed.copy(text_, printed.size());
  shown_ = lineNumber;
  attribute_ = attribute;
  // Only the cells that differ from the number as it is to be written are
  // written; the screen ends up exactly as if all of it had been written.
  int first = 0;
  while (first < length_ && video_.Get(kStatusRow, kLineNumberColumn + first) ==
                                platform::VideoBuffer::MakeCell(static_cast<unsigned char>(text_[first]), attribute))
    ++first;
  if (first == length_) return;
  console_.Locate(kStatusRow, kLineNumberColumn + first);
  console_.Write(std::string_view(text_ + first, static_cast<std::size_t>(length_ - first)));
}

void ShowCallerName(platform::Console& console, const std::string& name) {
  std::string_view shown = std::string_view(name).substr(0, kCallerNameShown);
  // The 24 blanks go under the name; those the name covers need not be
  // written first, unless the name holds bytes the console acts on.
  bool plain =
      std::none_of(shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n' || c == '\b' || c == '\a'; });
  std::size_t covered = plain ? std::min(shown.size(), kNameBlanks.size()) : 0;
  console.Locate(kStatusRow, kCallerNameColumn + static_cast<int>(covered));
  console.Write(kNameBlanks.substr(covered));
  console.Locate(kStatusRow, kCallerNameColumn);
  textui::UseColours(console, Attr::kRunValue);
  console.WriteLine(shown);
}

void ShowUserFileState(platform::Host& host, const char* text) {
  host.display().CatchUp();  // the scan's counter and name first
  DrawUserFileState(host.console(), text);
}

void DrawUserFileState(platform::Console& console, const char* text) {
  textui::UseColours(console, Attr::kRunValue);
  console.Locate(kStatusRow, 72);
  console.WriteLine(text);
}

void ShowReportedUserName(platform::Host& host, const std::string& name) {
  host.display().CatchUp();  // the scan's counter and name first
  platform::Console& console = host.console();
  textui::UseColours(console, Attr::kRunValue);
  console.Locate(kStatusRow, kCallerNameColumn);
  console.Write(kNameBlanks);
  console.Locate(kStatusRow, kCallerNameColumn);
  console.WriteLine(std::string_view(name).substr(0, kCallerNameShown));
  host.display().Changed();
}

void RunScreen::ShowProgress(const char* text) {
  host_.display().CatchUp();  // the scan's counter and name first
  progressLine_->Write(text);
  host_.display().Changed();
}

// One line on the status line, left there a moment for someone reading it.
void RunScreen::Notice(const std::string& notice) {
  textui::ClearStatusLine(host_.console());
  host_.console().Locate(kStatusRow, kStatusFirstColumn);
  textui::UseColours(host_.console(), Attr::kStatus);
  host_.console().Write(notice.substr(0, textui::kStatusWidth));
  host_.display().Changed();
  // A signal that cuts the pause short is the run's to hand back, next.
  static_cast<void>(core::PauseSeconds(host_, 2));
}

void RunScreen::UserReportBegins() {
  platform::Console& console = host_.console();
  textui::ClearStatusLine(console);
  console.Locate(kStatusRow, kStatusFirstColumn);
  textui::UseColours(console, Attr::kRunLabel);
  console.WriteLine("Writing User Report ..");
  host_.display().Changed();
}

void RunScreen::ConferenceReportBegins() {
  textui::ClearStatusLine(host_.console());
  progressLine_.emplace(host_.console(), kStatusFirstColumn, Attr::kRunLabel);
  ShowProgress("Writing Conference Report ..");
}

void RunScreen::RunDone(const std::string& endLine) {
  // Right after "Sorting ..", as a line that ends the program. Every run
  // reports its conferences before it is done; the line still has a place
  // should one not.
  if (!progressLine_) progressLine_.emplace(host_.console(), kStatusFirstColumn, Attr::kRunLabel);
  progressLine_->WriteLine(endLine);
  host_.display().Changed();
}

std::unique_ptr<stats::ScanProgress> RunScreen::MakeScanProgress() {
  // Nothing of a headless run's screen is ever shown, so its status line
  // is left as the scan found it.
  if (!host_.display().Interactive()) return std::make_unique<stats::UnseenScanProgress>();
  return std::make_unique<ScanStatus>(host_);
}

}  // namespace menu
