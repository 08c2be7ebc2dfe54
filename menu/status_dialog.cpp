#include "menu/status_dialog.h"

#include "core/interaction.h"
#include "core/text.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/status_line.h"
#include "textui/status_row.h"

namespace menu {
namespace {

using textui::kStatusRow;
constexpr int kStatusFirstColumn = 2;
constexpr int kStatusLastColumn = 79;

}  // namespace

void BeginStatusText() {
  textui::ClearStatusLine();
  platform::Console& console = platform::TheHost().console();
  console.Locate(kStatusRow, kStatusFirstColumn);
  textui::UseColours(console, textui::Attr::kStatusMessage);
}

void ShowStatusMessage(const std::string& text) {
  BeginStatusText();
  platform::TheHost().console().WriteLine(text);
  platform::TheHost().display().Changed();
}

void RefuseOnStatusLine(const std::string& text, int seconds) {
  BeginStatusText();
  core::Beep();
  platform::TheHost().console().WriteLine(text);
  core::PauseSeconds(seconds);
}

Answer WaitYesNo(bool escapeAnswers) {
  for (;;) {
    platform::Key key = core::WaitKey();
    if (escapeAnswers && key == platform::Key::kEsc) return Answer::kEsc;
    if (key.extended()) continue;
    unsigned char typed = core::UpperCaseByte(key.character);
    if (typed == 'Y') return Answer::kYes;
    if (typed == 'N') return Answer::kNo;
  }
}

std::string PromptUserName() {
  BeginStatusText();
  return core::UpperCase(core::PromptInput("Enter User Name "));
}

ScreenOutsideStatusLine::ScreenOutsideStatusLine() : saved_(platform::TheHost().video().Cells()) {}

void ScreenOutsideStatusLine::Restore() const {
  platform::VideoBuffer& video = platform::TheHost().video();
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      bool statusCell = row == kStatusRow && column >= kStatusFirstColumn && column <= kStatusLastColumn;
      if (!statusCell) video.Set(row, column, saved_[platform::VideoBuffer::Index(row, column)]);
    }
  platform::TheHost().display().Changed();
}

}  // namespace menu
