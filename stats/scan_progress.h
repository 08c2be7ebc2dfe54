#pragma once
#include <memory>
#include <string_view>

#include "core/text.h"

namespace stats {

// What the caller-log scan tells of its progress, in the order the log gives
// it: the line it is at, the callers it meets, the monitored user's file
// opened and closed. The counting knows nothing of who listens; the run
// screen draws it, a test records it.
//
// A log has millions of lines, so the line is only noted, inline: the line
// of every call to the listener is noted before it, and most lines, which
// change nothing, are counted together. A listener that must act on the
// next line asks for it once (ActOnNextLine), and is told of it when it
// comes; it is told every so many lines (LinesNoticed) that time has
// passed, as often as it asked for (LinesPerNotice).
class ScanProgress {
 public:
  virtual ~ScanProgress() = default;

  // The line read, before anything is told of it; the last of a run of
  // lines that change nothing.
  void LineCounted(core::Number lineNumber) {
    lineNumber_ = lineNumber;
    if (actOnNextLine_) [[unlikely]] {
      actOnNextLine_ = false;
      NextLineCounted();
    }
  }

  // Whether the listener acts on the next line: then the scan tells it of
  // that line when it comes, not only of a later one.
  bool WantsNextLine() const { return actOnNextLine_; }

  // Lines between two LinesNoticed calls; 0: none is wanted.
  virtual int LinesPerNotice() const { return 0; }
  virtual void LinesNoticed() {}

  // A caller line, for every one: counted, and told to CallerMet.
  void CallerLine(std::string_view columns) {
    ++callerLines_;
    CallerMet(columns);
  }
  // How many the scan met: none means the log is no caller log, or not
  // the one PCBOARD.DAT should name.
  core::Number CallerLines() const { return callerLines_; }

  // A caller line: `columns` are the name's columns as the line holds them,
  // where the scan's reader holds it: they stay there until LinesMoveOn.
  virtual void CallerMet(std::string_view columns) = 0;
  // The lines read so far are about to be read over: a listener that keeps
  // a view of one (a caller's name, to be shown later) copies it now. The
  // scan's reader hands out thousands of lines between two.
  virtual void LinesMoveOn() {}
  // A monitored call begins: its caller's statistics are opened in the
  // run's tables ("OPEN  ").
  virtual void UserFileOpened() = 0;
  // The call has ended and its statistics are closed ("CLOSED").
  virtual void UserFileClosed() = 0;
  // The scan is over, however it ended: what the listener kept to show
  // later is shown now.
  virtual void ScanEnded() {}

 protected:
  core::Number LineNumber() const { return lineNumber_; }
  void ActOnNextLine(bool act = true) { actOnNextLine_ = act; }
  virtual void NextLineCounted() {}

 private:
  core::Number lineNumber_ = 0;
  core::Number callerLines_ = 0;
  bool actOnNextLine_ = false;
};

// The progress of a scan that nobody sees (a headless run): the callers and
// the monitored users' files go by without a name kept or a state noted.
class UnseenScanProgress : public ScanProgress {
 public:
  void CallerMet(std::string_view) override {}
  void UserFileOpened() override {}
  void UserFileClosed() override {}
};

// Makes the scan's progress, to live as long as the scan.
class ScanProgressMaker {
 public:
  virtual ~ScanProgressMaker() = default;
  virtual std::unique_ptr<ScanProgress> MakeScanProgress() = 0;
};

}  // namespace stats
