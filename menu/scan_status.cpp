#include "menu/scan_status.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/host.h"
#include "textui/attributes.h"

namespace menu {
namespace {

// A name without bytes the console acts on only stores cells; any other
// moves the cursor, may scroll the screen or beep, and is drawn at once.
// Those bytes are below 14: eight bytes at a time are first asked whether
// any is (a byte below 128 that is below 14 has its high bit set when 14 is
// taken from it), and only then looked at one by one. It is asked for
// every caller line, so it is kept inline in the name's drawing.
[[gnu::always_inline]] inline bool OnlyStoresCells(std::string_view name) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  auto actsOn = [](char c) { return c == '\r' || c == '\n' || c == '\b' || c == '\a'; };
  std::string_view shown = name.substr(0, kCallerNameShown);
  std::size_t at = 0;
  for (; at + 8 <= shown.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, shown.data() + at, 8);
    if (((word - kEveryByte * 14) & ~word & kHighBits) == 0) continue;
    if (std::any_of(shown.begin() + at, shown.begin() + at + 8, actsOn)) return false;
  }
  return std::none_of(shown.begin() + at, shown.end(), actsOn);
}

}  // namespace

ScanStatus::ScanStatus(platform::Host& host) : console_(host.console()), display_(host.display()), counter_(host) {
  ActOnNextLine();  // the cursor is not yet where the counter leaves it
  display_.SetDeferred(this);
}

ScanStatus::~ScanStatus() { display_.SetDeferred(nullptr); }

void ScanStatus::ShowCallerName(std::string_view columns) {
  // Upper-casing changes no byte below 128 but letters.
  if (!OnlyStoresCells(columns)) {
    CatchUp();
    core::UpperCaseInto(columns, upperCased_);
    textui::UseColours(console_, LastColours());  // the blanks
    menu::ShowCallerName(console_, upperCased_);
    valueShown_ = true;
    ActOnNextLine(console_.Row() != kCursorRow || console_.Column() != 1);
    return;
  }
  // A name still to be shown that runs on past its 24 places leaves its
  // tail there for a shorter name after it: it is drawn before it is
  // replaced.
  if (namePending_ && nameSize_ > kCallerNameBlanks) CatchUp();
  NoteShown();
  nameSize_ = std::min(columns.size(), sizeof name_);
  nameAt_ = nameSize_ > 0 ? columns.data() : name_;  // an empty view may hold no pointer
  namePending_ = true;
  nameLine_ = LineNumber();
  blanksColours_ = LastColours();
  valueShown_ = true;
  textui::UseColours(console_, textui::Attr::kRunValue);
  console_.Locate(kCursorRow, 1);
}

void ScanStatus::KeepName() {
  std::memcpy(name_, nameAt_, nameSize_);
  nameAt_ = name_;
}

void ScanStatus::ShowFileState(const char* text) {
  NoteShown();
  fileState_ = text;
  fileStateLine_ = LineNumber();
  valueShown_ = true;
  textui::UseColours(console_, textui::Attr::kRunValue);
  console_.Locate(kCursorRow, 1);
}

int ScanStatus::LinesPerNotice() const {
  // Nobody sees a headless run's screen: its display is told of no line.
  if (!display_.Interactive()) return 0;
  return std::max(1, display_.ChangesPerNotice());
}

void ScanStatus::LinesNoticed() { display_.Changed(); }

void ScanStatus::NoteShown() {
  if (shownOnLine_ == LineNumber()) return;
  shownOnLine_ = LineNumber();
  counterColours_ = LastColours();
}

void ScanStatus::CatchUp() {
  if (!namePending_ && !fileState_ && LineNumber() == shownNumber_) return;
  const int row = console_.Row();
  const int column = console_.Column();
  // In the order they were shown: the counter of a line before what that
  // line showed (in the colours it had then), the name and the file's
  // state by their lines (on one line the name first), the counter of a
  // later line over all of them.
  const bool counterFirst = shownOnLine_ == LineNumber();
  if (counterFirst) DrawNumber(counterColours_);
  if (fileState_ && namePending_ && fileStateLine_ < nameLine_) DrawFileState();
  if (namePending_) DrawName();
  if (fileState_) DrawFileState();
  if (!counterFirst) DrawNumber(LastColours());
  // The cursor and the colours back where the drawing leaves them, for
  // what follows the scan at the cursor (the line of a failure).
  console_.Locate(row, column);
  textui::UseColours(console_, LastColours());
}

void ScanStatus::DrawNumber(textui::Colours colours) {
  if (LineNumber() == shownNumber_) return;
  textui::UseColours(console_, colours);
  counter_.Show(LineNumber());
  shownNumber_ = LineNumber();
}

void ScanStatus::DrawFileState() {
  DrawUserFileState(console_, fileState_);
  fileState_ = nullptr;
}

void ScanStatus::DrawName() {
  textui::UseColours(console_, blanksColours_);
  core::UpperCaseInto(std::string_view(nameAt_, nameSize_), upperCased_);
  menu::ShowCallerName(console_, upperCased_);
  namePending_ = false;
}

}  // namespace menu
