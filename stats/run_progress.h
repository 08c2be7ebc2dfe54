#pragma once
#include <string>

namespace stats {

// What a statistics run tells of its progress outside the caller-log scan
// (which has ScanProgress), in the order it happens: the run begun, a
// notice for the sysop, the scan about to begin, the reports written, and
// the run done. The run screen (menu::RunScreen) draws it; the counting
// and the reports know nothing of the screen.
class RunProgress {
 public:
  virtual ~RunProgress() = default;

  // The run has its caller log to count and is about to open it.
  virtual void RunBegins() = 0;
  // A line for the sysop before the scan, left a moment to be read.
  virtual void Notice(const std::string& notice) = 0;
  // The caller log is about to be read.
  virtual void ScanBegins() = 0;
  // The user report is begun; each user's statistics file is opened for
  // it, then the user is reported on.
  virtual void UserReportBegins() = 0;
  virtual void UserFileOpened() = 0;
  virtual void UserReported(const std::string& name) = 0;
  // The conference report is begun; the conferences are sorted for it.
  virtual void ConferenceReportBegins() = 0;
  virtual void ConferencesSorted() = 0;
  // Everything is written: the line that ends the run, right after the
  // reports' last text.
  virtual void RunDone(const std::string& endLine) = 0;
};

}  // namespace stats
