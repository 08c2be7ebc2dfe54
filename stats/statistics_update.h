#pragma once
#include <string>
#include <vector>

#include "core/state.h"

namespace stats {

// The events of the caller-log scan turned into counts. Called one at a
// time, in the order in which the caller log gives the events.

// A call ends: a monitored user's counts are written back to the user's
// statistics file ("CLOSED"), even when the call left no message.
void EndCall();

// A call begins: a monitored caller's counts are loaded ("OPEN  "); for
// anyone else nothing happens. Always preceded by EndCall.
void BeginCall(const std::string& name);

// One message under the label, in UserConf and in GlobalConf. The tables
// are counted independently: a full table takes no new conference, and the
// message still counts in the other one.
void CountMessage(const std::string& label);

// One table's share of CountMessage: the label's entry gains one, or a new
// entry with a count of 1 is appended while the table has room.
void CountIn(std::vector<core::ConfEntry>& table, int& count, int capacity, const std::string& label);

}  // namespace stats
