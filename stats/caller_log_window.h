#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/status.h"
#include "platform/file_system.h"
#include "stats/log_crc.h"
#include "store/history_file.h"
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
  // The log is shorter than the part counted before and begins with it (cut
  // short, an older backup put back): counted on from its end.
  bool cutShort = false;
};

// What PELTRANO.POS or PELTRANO.HST knows of a part of a caller log it has
// read: a view of its entry, which stays where it is.
struct KnownPart {
  const std::string* path = nullptr;
  std::uint64_t size = 0;
  std::uint32_t headCheck = 0;
  std::uint32_t tailCheck = 0;
  std::optional<std::uint32_t> wholeCheck;
  const std::vector<std::uint32_t>* checkpoints = nullptr;
  platform::FileIdentity file;
};
KnownPart PartOf(const store::CallerLogPosition& entry);
KnownPart PartOf(const store::HistoryLog& entry);

// The checks of the first `size` bytes of an open log, as the entries keep
// them; its device and inode are those of the file opened.
struct PartChecks {
  std::uint32_t headCheck = 0;
  std::uint32_t tailCheck = 0;
  std::uint32_t wholeCheck = 0;
  std::vector<std::uint32_t> checkpoints;
  platform::FileIdentity file;
};
// `before`, when given, holds the checks of the log's first bytes (the part
// a run went on from): the CRC-32 is carried on from it, so that only the
// bytes after it are read; `read`, when given, is the CRC-32 of what the
// scan read, which spares reading those bytes again.
//
// Every function here that reads the log fails as the read did, at
// `core::loc::kCallerLogWindow`, naming no file: its caller knows the log
// by the name it shows, and says what the log was read for. A log shorter
// than it just was fails as a read past its end (62).
core::Result<PartChecks> ChecksOfPart(platform::OpenFile& log, std::uint64_t size, const KnownPart* before,
                                      const LogCrc* read = nullptr);

// Begins `crc` where the scan begins to read, at `start`: from the log's
// first byte, or from the first of the parts `before` (those the checks
// will go on from) that the log has whole there, its CRC-32 carried on to
// `start`. Not begun when none is.
void BeginLogCrc(platform::OpenFile& log, std::uint64_t start, const std::vector<KnownPart>& before, LogCrc& crc);

// How a log stands to a known part.
enum class Likeness {
  kOther,     // another log, or the same one rotated, replaced, changed
  kGoesOn,    // it begins with the whole part
  kCutShort,  // it is shorter, and a piece of the part's beginning
};

// Which known part, if any, the open log `log` is (`name`, its path from
// the root; `files` tells whether another entry's path is gone).
//   kByPath: the entry of its own path;
//   kByFile: the entry of the same file (device and inode) under another
//     path: a bind mount, a hard link, a renamed folder;
//   kMoved: by its content, an entry whose own path is gone;
//   kCopied: by its content, an entry whose path still holds a file: a copy,
//     which must get an entry of its own, the original keeping its one.
// Known by path or file, the head and tail checks decide whether the log
// goes on; known by content alone, the whole part's CRC-32 must agree too,
// so two nodes whose logs begin and end alike are never taken for one
// another. A piece of a part's beginning agrees with its head check and
// each checkpoint it reaches.
struct Recognition {
  enum class Way { kNone, kByPath, kByFile, kMoved, kCopied };
  Way way = Way::kNone;
  std::size_t entry = 0;  // into the known parts, unless kNone
  Likeness likeness = Likeness::kOther;
  std::uint64_t size = 0;  // of the log now
};
core::Result<Recognition> Recognize(platform::FileSystem& files, platform::OpenFile& log, const std::string& name,
                                    const std::vector<KnownPart>& known);

// The window for a recognized log; `linesBefore` and `openCaller` are those
// of its entry, used when it goes on.
core::Result<CountingWindow> PlanWindow(platform::OpenFile& log, const std::vector<KnownPart>& known,
                                        const Recognition& recognition, std::int64_t linesBefore,
                                        std::optional<std::string> openCaller);

// `remembered` is null for a log no /I run has counted; otherwise it is
// taken for the entry of this path.
core::Result<CountingWindow> PlanCountingWindow(platform::OpenFile& log, const store::CallerLogPosition* remembered);

// The CRC-32 of the log's first kHeadCheckBytes, the head check of every
// part of it of that size or more; none for a log shorter.
core::Result<std::optional<std::uint32_t>> HeadCheckOf(platform::OpenFile& log);

// The entry for PELTRANO.POS once the bytes up to `counted` are counted
// (its path is the caller's to set).
// `continued` is the entry the counting went on from (null for a log
// counted from its start): the CRC-32 of the whole counted part is carried
// on from it, so only the new bytes are read for it.
core::Result<store::CallerLogPosition> PositionAfterCounting(platform::OpenFile& log, std::uint64_t counted,
                                                             std::int64_t lines, std::optional<std::string> openCaller,
                                                             const store::CallerLogPosition* continued,
                                                             const LogCrc* read = nullptr);

// Whether `log` begins with exactly the part that `entry`
// counted (its whole CRC-32, not only its first and last bytes): then it
// is that log, moved. Never for an entry without that CRC.
core::Result<bool> IsCountedPartOf(platform::OpenFile& log, const store::CallerLogPosition& entry);

}  // namespace stats
