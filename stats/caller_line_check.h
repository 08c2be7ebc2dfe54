#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace stats {

// Whether the open caller log `log` holds a caller line in its
// bytes before `end`: the part an earlier run with /I counted, asked about
// when the part this run counted held none. A log that cannot be read
// again counts as holding one: this only decides whether to warn.
bool HoldsCallerLine(platform::OpenFile& log, std::uint64_t end, int nameColumn);

// The note of a run whose caller log holds no caller line: nothing could
// be counted, and item 30 of PCBOARD.DAT may name some other file.
std::string NoCallerLineNote(const std::string& callerLogPath, const std::string& hostPath);

}  // namespace stats
