#pragma once
#include "stats/caller_log_sink.h"
#include "stats/history_update.h"
#include "stats/message_counter.h"

namespace stats {

// The scan's events told to the counting and, when the run adds to the
// history, to the history: one call through the sink a message, and the
// two it fans out to called directly (both are final).
class CountingAndHistory final : public CallerLogSink {
 public:
  CountingAndHistory(MessageCounter& counter, HistoryRecorder* history) : counter_(counter), history_(history) {}

  // A call whose user's statistics cannot be had is not followed by the
  // history either: the run ends there.
  bool CallBegins(const MonitoredCall& call) override {
    if (!counter_.CallBegins(call)) return false;
    if (history_) history_->CallBegins(call);
    return true;
  }
  void Message(const MessageLeft& message) override {
    counter_.Message(message);
    if (history_) history_->Message(message);
  }
  bool CallEnds() override {
    if (history_) history_->CallEnds();
    return counter_.CallEnds();
  }
  core::Status TakeFailure() override { return counter_.TakeFailure(); }

 private:
  MessageCounter& counter_;
  HistoryRecorder* history_;
};

}  // namespace stats
