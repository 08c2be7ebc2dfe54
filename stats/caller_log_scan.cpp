#include "stats/caller_log_scan.h"

#include <string>

#include "core/error_trap.h"
#include "core/locations.h"
#include "platform/host.h"
#include "stats/caller_log_lines.h"
#include "stats/run_screen.h"
#include "stats/statistics_update.h"

namespace stats {
namespace {

void ActOnLine(store::RunData& run, std::string_view line, int nameColumn) {
  // While no monitored call is open, a line that begins with six blanks is
  // a logoff line or a six-blank line, and neither changes anything then:
  // most lines of a large log need no further test.
  if (!run.User.UserFileOpen && BeginsWithSixBlanks(line)) return;
  switch (KindOfLine(line, nameColumn)) {
    case LineKind::kSeparator:
    case LineKind::kOther:
      return;
    case LineKind::kLogoff:
      EndCall(run);
      return;
    case LineKind::kSixBlank: {
      if (!run.User.UserFileOpen || !RecordsMessage(line)) return;
      std::string label;
      if (ConferenceLabel(line, label)) CountMessage(run, label);
      return;
    }
    case LineKind::kCaller: {
      std::string name = CallerName(line, nameColumn);
      ShowCallerName(name);
      EndCall(run);
      BeginCall(run, name);
      return;
    }
  }
}

}  // namespace

void ScanCallerLog(store::RunData& run, core::InputFile& callerLog) {
  platform::Display& display = platform::TheHost().display();
  const int nameColumn = NameColumn(run.AltLogLayout);
  LineNumberDisplay lineNumber;
  std::string_view line;
  while (!callerLog.AtEnd()) {
    ++run.LogLineNumber;
    lineNumber.Show(run.LogLineNumber);
    core::RaiseIfFailed(callerLog.ReadLine(line, core::loc::kCallerLogRead));
    ActOnLine(run, line, nameColumn);
    display.Changed();
  }
  EndCall(run);
}

}  // namespace stats
