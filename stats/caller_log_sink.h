#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/status.h"
#include "core/text.h"
#include "stats/call_month.h"

namespace stats {

// A monitored call, as the scan meets it.
struct MonitoredCall {
  int user;                 // its position in the list
  const std::string& name;  // the list's entry, which stays put while the call goes on
  // The caller line it begins on, as the log holds it, with its number and
  // its date (none when it cannot be read). Empty, with line 0, for the
  // call that was going on where the scan began.
  std::string_view callerLine;
  core::Number lineNumber;
  std::optional<CallDay> day;

  bool goesOn() const { return callerLine.empty(); }
};

// A message of the monitored call that is open.
struct MessageLeft {
  // The label's number among those the run met (ConferenceNumbers), or
  // ConferenceNumbers::kNone past their limits; its text either way.
  int label;
  const std::string& text;
  std::uint64_t lineEnd;  // the log's offset (from its start) where the message's line ends
};

// What the caller-log scan tells of the monitored calls, in the log's
// order: a call begins, its messages, it ends. At most one call is open;
// every call that begins ends, the last at the end of the log. The
// counting and the history each take these events; the scan keeps the
// state (the line, the call open) and knows nothing of what they do with
// them.
class CallerLogSink {
 public:
  virtual ~CallerLogSink() = default;
  // False when the call cannot be followed (its user's statistics cannot
  // be had): the scan ends with TakeFailure.
  virtual bool CallBegins(const MonitoredCall& call) = 0;
  virtual void Message(const MessageLeft& message) = 0;
  // False when what the call counted cannot be given back: the scan ends
  // with TakeFailure.
  virtual bool CallEnds() = 0;
  // What made CallBegins or CallEnds fail.
  virtual core::Status TakeFailure() { return {}; }
};

}  // namespace stats
