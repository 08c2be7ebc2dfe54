#include "stats/caller_log_scan.h"

#include <string>

#include "core/locations.h"
#include "core/state.h"
#include "platform/host.h"
#include "stats/caller_log_lines.h"
#include "stats/run_screen.h"
#include "stats/statistics_update.h"

namespace stats {
namespace {

void ActOnLine(const core::ProgramState& s, std::string_view line, int nameColumn) {
  // While no monitored call is open, a line that begins with six blanks is
  // a logoff line or a six-blank line, and neither changes anything then:
  // most lines of a large log need no further test.
  if (!s.UserFileOpen && BeginsWithSixBlanks(line)) return;
  switch (KindOfLine(line, nameColumn)) {
    case LineKind::kSeparator:
    case LineKind::kOther:
      return;
    case LineKind::kLogoff:
      EndCall();
      return;
    case LineKind::kSixBlank: {
      if (!s.UserFileOpen || !RecordsMessage(line)) return;
      std::string label;
      if (ConferenceLabel(line, label)) CountMessage(label);
      return;
    }
    case LineKind::kCaller: {
      std::string name = CallerName(line, nameColumn);
      ShowCallerName(name);
      EndCall();
      BeginCall(name);
      return;
    }
  }
}

}  // namespace

void ScanCallerLog(core::InputFile& callerLog) {
  core::ProgramState& s = core::State();
  platform::Display& display = platform::TheHost().display();
  const int nameColumn = NameColumn(s.AltLogLayout);
  LineNumberDisplay lineNumber;
  std::string_view line;
  while (!callerLog.AtEnd()) {
    ++s.LogLineNumber;
    lineNumber.Show(s.LogLineNumber);
    callerLog.ReadLine(line, core::loc::kCallerLogRead);
    ActOnLine(s, line, nameColumn);
    display.Changed();
  }
  EndCall();
}

}  // namespace stats
