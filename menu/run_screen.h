#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/text.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/video_buffer.h"
#include "stats/run_progress.h"
#include "stats/scan_progress.h"
#include "textui/status_line.h"
#include "textui/status_row.h"
#include "textui/window_state.h"

namespace menu {

// The caller's name on the run's status line: at column 35 over 24 blanks;
// a longer name runs on, but never beyond the status line's last column:
// wrapping onto rows 24 and 25 would scroll the whole run screen.
inline constexpr int kCallerNameColumn = 35;
inline constexpr std::size_t kCallerNameBlanks = 24;
inline constexpr std::size_t kCallerNameShown = textui::kStatusLastColumn - kCallerNameColumn + 1;

// What the run window names: PCBOARD.DAT as /F= gave it, and the caller
// log as PCBOARD.DAT names it.
struct RunPaths {
  std::string pcbDat;
  std::string callerLog;
};

// The run screen: the blue background, the growing run window with its
// title and the three texts (PCBOARD.DAT's path, the caller log's, the period
// from `startDate` to today).
void DrawRunScreen(textui::WindowStack& windows, const RunPaths& paths, const std::string& startDate);

// The status line of the scan: "Reading line number", " User ", " User file".
void ShowScanStatusLine(platform::Host& host);

// The line counter at row 23, column 21, as a printed number in the
// console's current colours (ScanStatus sets them just before), ended by a
// line end. It is shown for every line of a log that may hold millions, so
// it writes only the cells that change.
class LineNumberDisplay {
 public:
  explicit LineNumberDisplay(platform::Host& host);
  void Show(core::Number lineNumber);

 private:
  bool Increment();
  void ShowInFull(core::Number lineNumber, unsigned char attribute);

  platform::Console& console_;
  platform::VideoBuffer& video_;
  char text_[32] = {};  // the printed number on screen
  int length_ = 0;
  core::Number shown_ = 0;
  unsigned char attribute_ = 0;
};

// The caller's name at row 23, column 35, in 14 on 9, over 24 blanks in the
// console's current colours (ScanStatus sets them just before), followed
// by a line end.
void ShowCallerName(platform::Console& console, const std::string& name);

// Whether a monitored call is going on, its caller's statistics open in
// the run's tables, at row 23, column 72: "OPEN  " or "CLOSED".
void ShowUserFileState(platform::Host& host, const char* text);
// The same without catching up first (the scan's own drawing).
void DrawUserFileState(platform::Console& console, const char* text);

// The name of the user being reported on, where the scan shows the caller.
void ShowReportedUserName(platform::Host& host, const std::string& name);

// The statistics run's screen: drawn when the run begins, its progress on
// the status line, and the scan's (ScanStatus) made for the scan.
class RunScreen : public stats::RunProgress, public stats::ScanProgressMaker {
 public:
  // `startDate` as the run counts from it, read when the run begins.
  RunScreen(textui::WindowStack& windows, RunPaths paths, const std::string& startDate)
      : windows_(windows), paths_(std::move(paths)), startDate_(startDate), host_(*windows.host) {}
  void RunBegins() override { DrawRunScreen(windows_, paths_, startDate_); }
  void Notice(const std::string& notice) override;
  void ScanBegins() override { ShowScanStatusLine(host_); }
  void UserReportBegins() override;
  void UserFileOpened() override { ShowUserFileState(host_, "OPEN  "); }
  void UserReported(const std::string& name) override { ShowReportedUserName(host_, name); }
  void ConferenceReportBegins() override;
  void ConferencesSorted() override { ShowProgress("Sorting .."); }
  void RunDone(const std::string& endLine) override;

  std::unique_ptr<stats::ScanProgress> MakeScanProgress() override;

 private:
  // The conference report's steps on the status line, in 13 on 9, each
  // after the one before, and the run's last line after them.
  void ShowProgress(const char* text);

  textui::WindowStack& windows_;
  const RunPaths paths_;
  const std::string& startDate_;
  platform::Host& host_;
  std::optional<textui::StatusLineWriter> progressLine_;
};

}  // namespace menu
