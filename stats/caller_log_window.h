#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "store/position_file.h"

namespace stats {

// Which part of a caller log a run with /I counts, and what it remembers
// afterwards, so that every line is counted once however the log grows.
//
// A run counts from where the last one stopped up to the last line end now
// in the file: a last line that PCBoard is still writing is left for the next
// run, which reads it whole, so its pieces of 255 characters come out as one
// run over the whole log gives them. A line end cut between its CR and the
// line feeds that follow is finished by skipping those line feeds.

constexpr std::size_t kHeadCheckBytes = 4096;
constexpr std::size_t kTailCheckBytes = 1024;

struct CountingWindow {
  std::uint64_t start = 0;  // first byte to read
  std::uint64_t end = 0;    // one past the last line end in the file now
  std::int64_t linesBefore = 0;
  std::optional<std::string> openCaller;  // the call still going on at `start`
  // What was counted before is no longer there (the log is shorter, or its
  // counted part no longer matches its fingerprint): counted from its start.
  bool newLog = false;
};

// The CRC-32 of the first bytes and of the bytes just before `counted`: a
// few KiB read whatever the log's size, yet a log replaced, rotated or cut
// and grown again under the same name differs in one of them.
int Fingerprint(platform::FileSystem& files, const std::string& path, std::uint64_t counted, std::uint32_t& head,
                std::uint32_t& tail);

// `remembered` is null for a log no /I run has counted.
int PlanCountingWindow(platform::FileSystem& files, const std::string& path,
                       const store::CallerLogPosition* remembered, CountingWindow& window);

// The entry for PELTRANO.POS once the bytes up to `counted` are counted.
// `continued` is the entry the counting went on from (null for a log
// counted from its start): the CRC-32 of the whole counted part is carried
// on from it, so only the new bytes are read for it.
int PositionAfterCounting(platform::FileSystem& files, const std::string& path, std::uint64_t counted,
                          std::int64_t lines, std::optional<std::string> openCaller,
                          const store::CallerLogPosition* continued, store::CallerLogPosition& position);

// Whether the log at `path` begins with exactly the part that `entry`
// counted (its whole CRC-32, not only its first and last bytes): then it
// is that log, moved. Never for an entry without that CRC.
int IsCountedPartOf(platform::FileSystem& files, const std::string& path, const store::CallerLogPosition& entry,
                    bool& same);

}  // namespace stats
