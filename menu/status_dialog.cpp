#include "menu/status_dialog.h"

#include "core/interaction.h"
#include "core/text.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/prompt_input.h"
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

core::Status RefuseOnStatusLine(platform::Host& host, const std::string& text, int seconds) {
  BeginStatusText(host);
  core::Beep(host);
  host.console().WriteLine(text);
  return core::PauseSeconds(host, seconds);
}

core::Result<Answer> WaitYesNo(platform::Host& host, bool escapeAnswers) {
  for (;;) {
    core::Result<platform::Key> waited = core::WaitKey(host);
    if (!waited.ok()) return waited.status();
    platform::Key key = *waited;
    if (escapeAnswers && key == platform::Key::kEsc) return Answer::kEsc;
    if (key.extended()) continue;
    unsigned char typed = core::UpperCaseByte(key.character);
    if (typed == 'Y') return Answer::kYes;
    if (typed == 'N') return Answer::kNo;
  }
}

core::Result<std::string> PromptUserName(platform::Host& host) {
  BeginStatusText(host);
  core::Result<std::string> typed = textui::PromptInput(host, "Enter User Name ");
  if (!typed.ok()) return typed;
  return core::UpperCase(*typed);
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
