#include "menu/status_dialog.h"

#include "core/interaction.h"
#include "core/text.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/status_line.h"
#include "textui/status_row.h"

namespace menu {
namespace {

using textui::kStatusFirstColumn;
using textui::kStatusLastColumn;
using textui::kStatusRow;

}  // namespace

void BeginStatusText(platform::Host& host) {
  platform::Console& console = host.console();
  textui::ClearStatusLine(console);
  console.Locate(kStatusRow, kStatusFirstColumn);
  textui::UseColours(console, textui::Attr::kStatusMessage);
}

void ShowStatusMessage(platform::Host& host, const std::string& text) {
  BeginStatusText(host);
  host.console().WriteLine(text);
  host.display().Changed();
}

void RefuseOnStatusLine(platform::Host& host, const std::string& text, int seconds) {
  BeginStatusText(host);
  core::Beep(host);
  host.console().WriteLine(text);
  core::PauseSeconds(host, seconds);
}

Answer WaitYesNo(platform::Host& host, bool escapeAnswers) {
  for (;;) {
    platform::Key key = core::WaitKey(host);
    if (escapeAnswers && key == platform::Key::kEsc) return Answer::kEsc;
    if (key.extended()) continue;
    unsigned char typed = core::UpperCaseByte(key.character);
    if (typed == 'Y') return Answer::kYes;
    if (typed == 'N') return Answer::kNo;
  }
}

std::string PromptUserName(platform::Host& host) {
  BeginStatusText(host);
  return core::UpperCase(core::PromptInput(host, "Enter User Name "));
}

ScreenOutsideStatusLine::ScreenOutsideStatusLine(platform::Host& host) : host_(host), saved_(host.video().Cells()) {}

void ScreenOutsideStatusLine::Restore() const {
  platform::VideoBuffer& video = host_.video();
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      bool statusCell = row == kStatusRow && column >= kStatusFirstColumn && column <= kStatusLastColumn;
      if (!statusCell) video.Set(row, column, saved_[platform::VideoBuffer::Index(row, column)]);
    }
  host_.display().Changed();
}

}  // namespace menu
