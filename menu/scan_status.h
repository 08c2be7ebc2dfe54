#pragma once
#include <string>
#include <string_view>

#include "core/text.h"
#include "menu/run_screen.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/sequential_input.h"
#include "stats/scan_progress.h"
#include "textui/attributes.h"

namespace menu {

// The line counter and the caller's name on the status line while the caller
// log is read, drawn only when they will be seen. A long log has millions of
// lines, and nobody sees a headless run's screen, nor more than a frame's
// worth of a terminal's: so the scan only notes the number and the name, and
// the cells are stored (exactly as drawing them line by line leaves them)
// when the presenter takes a frame, before anything else is drawn on the
// status line, and when the scan ends, also when a fatal failure or a
// signal ends it. So is the state of the monitored user's file ("OPEN  ",
// "CLOSED"), which changes at every monitored call. The console's cursor
// and colours are kept up to date at once, as the drawing would leave them,
// for the line of a failure that ends the scan: it follows at the cursor.
//
// The run screen's side of the scan's progress. One at a time, for the
// scan's lifetime: the display is told of it.
class ScanStatus : public platform::DeferredDrawing, public stats::ScanProgress {
 public:
  explicit ScanStatus(platform::Host& host);
  ~ScanStatus() override;
  ScanStatus(const ScanStatus&) = delete;
  ScanStatus& operator=(const ScanStatus&) = delete;

  // The counter at row 23, column 21, then a line end; for every line,
  // before it is read. It is drawn in the colours the status line was last
  // written in, as the line-by-line drawing printed it: the run's labels'
  // (13 on 9, the last of the scan's status line, which is shown before
  // the scan begins) until a caller's name or a file's state is shown, and
  // theirs (14 on 9) from then on.
  void ShowLineNumber(core::Number lineNumber) { LineCounted(lineNumber); }

  // The caller's name, upper-cased, at row 23, column 35, over 24 blanks in
  // the counter's colours, in 14 on 9 and followed by a line end.
  // `columns` are the name's columns as the line holds them.
  void ShowCallerName(std::string_view columns);

  // "OPEN  " or "CLOSED" at row 23, column 72, in 14 on 9, followed by a
  // line end: shown at the start and end of every monitored call.
  void ShowFileState(const char* text);

  void CatchUp() override;

  // The scan's progress, drawn as above; a terminal's display is told of
  // every so many lines.
  int LinesPerNotice() const override;
  void LinesNoticed() override;
  void CallerMet(std::string_view columns) override { ShowCallerName(columns); }
  void LinesMoveOn() override {
    if (namePending_ && nameAt_ != name_) KeepName();
  }
  void UserFileOpened() override { ShowFileState("OPEN  "); }
  void UserFileClosed() override { ShowFileState("CLOSED"); }
  // The screen the scan ends on is the one the line-by-line drawing would
  // have left, on a failure too.
  void ScanEnded() override { CatchUp(); }

 protected:
  // The cursor was not where the counter's line end leaves it.
  void NextLineCounted() override { console_.Locate(kCursorRow, 1); }

 private:
  static constexpr int kCursorRow = textui::kStatusRow + 1;  // where a line end on the status line leaves the cursor

  void DrawNumber(textui::Colours colours);
  // The colours the scan's last text on the status line was written in.
  textui::Colours LastColours() const { return valueShown_ ? textui::Attr::kRunValue : textui::Attr::kRunLabel; }
  void DrawName();
  void DrawFileState();
  // The first thing shown after a line's counter keeps the colours the
  // counter was drawn in.
  void NoteShown();

  platform::Console& console_;
  platform::Display& display_;
  LineNumberDisplay counter_;
  core::Number shownNumber_ = 0;  // the line number (0: nothing to show) is the progress's
  // The name's columns to be shown (a line holds no more): where the line
  // holds them, noted for every caller line, and copied only when the
  // reader moves on while they are still to be shown.
  void KeepName();
  char name_[platform::SequentialInput::kMaxLength];
  const char* nameAt_ = name_;
  std::size_t nameSize_ = 0;
  std::string upperCased_;
  bool namePending_ = false;
  core::Number nameLine_ = 0;  // the line the name came from
  textui::Colours blanksColours_ = textui::Attr::kRunLabel;
  const char* fileState_ = nullptr;  // to be shown; none when shown
  core::Number fileStateLine_ = 0;
  core::Number shownOnLine_ = -1;  // the line of the first thing shown after its counter
  textui::Colours counterColours_ = textui::Attr::kRunLabel;
  bool valueShown_ = false;  // a name or a file's state has been shown
};

}  // namespace menu
