#include "stats/message_counter.h"

#include <algorithm>
#include <utility>

#include "store/folder_change.h"

namespace stats {

MessageCounter::MessageCounter(const CountedTables& counted, ConferenceNumbers& labels)
    : counted_(counted), labels_(labels), bound_(counted.limits.startDate), entryNumbers_(1000) {
  // What every call of a user needs, found once: the list does not change
  // while the log is scanned.
  const store::UserList& users = counted.users;
  fileNumbers_.reserve(static_cast<std::size_t>(std::max(users.size(), 0)));
  for (int user = 0; user < users.size(); ++user) fileNumbers_.push_back(users.StatsFileNumber(user));
}

bool MessageCounter::CallBegins(const MonitoredCall& call) {
  openFile_ = fileNumbers_[static_cast<std::size_t>(call.user)];
  // Most calls: the user's table is kept from an earlier call.
  loadedAnew_ = false;
  if (!(table_ = counted_.tables.OpenKept(static_cast<std::size_t>(openFile_))))
    if (core::Status loaded = LoadTable(call.user); !loaded.ok()) return Failed(std::move(loaded));
  if (!call.goesOn() && !bound_.CountsDay(call.day)) [[unlikely]] {
    passingOver_ = true;
    bound_.CallPassedOver(call.callerLine);
  }
  return true;
}

core::Status MessageCounter::LoadTable(int user) {
  if (core::Status opened = counted_.tables.Open(static_cast<std::size_t>(openFile_),
                                                 counted_.limits.maxUserConferences, table_, loadedAnew_);
      !opened.ok())
    return opened;
  if (!loadedAnew_) return {};
  // The entries as read, numbered once for all the user's calls.
  std::vector<int>& numbers = EntryNumbers();
  numbers.clear();
  for (const store::Conference& entry : *table_) numbers.push_back(labels_.OfText(entry.label));
  if (table_->beyondCount() > 0)
    counted_.notes.NoteBeyondLimit(counted_.users.StatsFileName(user), table_->beyondCount(), table_->capacity(), 3);
  return {};
}

bool MessageCounter::CallEnds() {
  // A call passed over counted nothing: its table stays as it was, and a
  // user who had none gets no file for it.
  const bool passedOver = std::exchange(passingOver_, false);
  const auto number = static_cast<std::size_t>(openFile_);
  if (passedOver && loadedAnew_) {
    counted_.tables.Abandon(number);
    EntryNumbers().clear();
  } else if (!counted_.tables.CloseUngrown(number)) {  // most calls add no entry
    if (core::Status closed = CloseTable(number); !closed.ok()) [[unlikely]]
      return Failed(std::move(closed));
  }
  table_ = nullptr;
  return true;
}

core::Status MessageCounter::CloseTable(std::size_t number) {
  core::Status closed = counted_.tables.Close(number);
  // A table no longer kept (written early) is read back from its file at
  // the next call.
  if (!counted_.tables.Keeps(number)) EntryNumbers().clear();
  return closed;
}

void MessageCounter::CountInUserTable(int stored) {
  std::vector<int>& numbers = EntryNumbers();
  auto found = std::find(numbers.begin(), numbers.end(), stored);
  if (found != numbers.end()) [[likely]]
    return table_->CountAt(static_cast<int>(found - numbers.begin()));
  // The user's first message there in this run. An entry without a number
  // (past the numbers' limits) may still hold the label.
  const bool unnumbered = std::find(numbers.begin(), numbers.end(), ConferenceNumbers::kNone) != numbers.end();
  if (unnumbered) {
    if (int index = table_->Find(labels_.Text(stored)); index >= 0) {
      numbers[static_cast<std::size_t>(index)] = stored;
      return table_->CountAt(index);
    }
  }
  if (table_->Append({labels_.Text(stored), 1, {}})) numbers.push_back(stored);
}

void MessageCounter::CountInTotals(int stored) {
  int& entry = labels_.GlobalEntry(stored);
  if (entry >= 0) [[likely]]
    return counted_.totals.CountAt(entry);
  if (entry == ConferenceNumbers::kNone) return;  // the full table did not take it
  // The label's first message of the scan: its entry as loaded, or a new one.
  const std::string& label = labels_.Text(stored);
  entry = counted_.totals.Find(label);
  if (entry >= 0) return counted_.totals.CountAt(entry);
  entry = counted_.totals.Append({label, 1, {}}) ? counted_.totals.size() - 1 : ConferenceNumbers::kNone;
}

void MessageCounter::Message(const MessageLeft& message) {
  if (message.label == ConferenceNumbers::kNone) [[unlikely]]
    return CountByName(message.text);
  if (passingOver_) [[unlikely]]
    return bound_.MessagePassedOver();
  const int stored = labels_.Stored(message.label);
  CountInUserTable(stored);
  CountInTotals(stored);
}

void MessageCounter::CountByName(const std::string& label) {
  // Past the numbers' limits (a log of more labels than any board has):
  // the tables' own counting by name, which takes the label's stand-in
  // itself. An entry it adds has no number, and is found by name again.
  if (passingOver_) return bound_.MessagePassedOver();
  const int before = table_->size();
  table_->CountMessage(label);
  if (table_->size() > before) EntryNumbers().push_back(ConferenceNumbers::kNone);
  counted_.totals.CountMessage(label);
}

void MessageCounter::NotePassedOver() const {
  if (std::optional<std::string> note = bound_.Note()) counted_.notes.NoteOnce(*note);
}

}  // namespace stats
