#include "stats/caller_log_window.h"

#include <algorithm>

#include "core/files.h"
#include "core/locations.h"
#include "store/counted_part.h"

namespace stats {
namespace {

using platform::err::kNone;

// The `size` bytes at `offset`, all of them: fewer is a log shorter than it
// just was.
core::Result<std::string> ReadExactly(platform::OpenFile& log, std::uint64_t offset, std::size_t size) {
  std::string bytes;
  if (int error = log.ReadAt(offset, size, bytes)) return LogReadOutcome(error);
  if (bytes.size() != size) return LogReadOutcome(platform::err::kInputPastEnd);
  return bytes;
}

core::Result<std::uint64_t> SizeOf(platform::OpenFile& log) {
  std::uint64_t size = 0;
  if (int error = log.Size(size)) return LogReadOutcome(error);
  return size;
}

std::uint32_t Crc32(const std::string& bytes) { return CarriedCrc32(0, bytes.data(), bytes.size()); }

// The CRC-32 `crc` carried on over the bytes `from` up to `to`, read in
// pieces; at each whole MiB from the start, up to the last checkpoint kept,
// the CRC-32 so far is added to `checkpoints` (when given).
core::Result<std::uint32_t> CrcOfRange(platform::OpenFile& log, std::uint64_t from, std::uint64_t to, std::uint32_t crc,
                                       std::vector<std::uint32_t>* checkpoints = nullptr) {
  constexpr std::uint64_t kPiece = store::kCheckpointBytes;
  for (std::uint64_t at = from; at < to;) {
    std::uint64_t nextCheckpoint = (at / kPiece + 1) * kPiece;
    std::size_t size = static_cast<std::size_t>(std::min(nextCheckpoint, to) - at);
    core::Result<std::string> bytes = ReadExactly(log, at, size);
    if (!bytes.ok()) return bytes.status();
    crc = CarriedCrc32(crc, bytes->data(), size);
    at += size;
    if (checkpoints && at % kPiece == 0 && checkpoints->size() < store::CheckpointsFor(at)) checkpoints->push_back(crc);
  }
  return crc;
}

// One past the last CR or LF in [from, size), or `from` when there is none.
core::Result<std::uint64_t> EndOfLastLine(platform::OpenFile& log, std::uint64_t from, std::uint64_t size) {
  constexpr std::uint64_t kPiece = 1 << 16;
  std::uint64_t upTo = size;
  std::string bytes;
  while (upTo > from) {
    std::uint64_t begin = upTo - std::min(kPiece, upTo - from);
    if (int error = log.ReadAt(begin, static_cast<std::size_t>(upTo - begin), bytes)) return LogReadOutcome(error);
    std::size_t at = bytes.find_last_of("\r\n");
    if (at != std::string::npos) return begin + at + 1;
    upTo = begin;
  }
  return from;
}

// Whether the line feeds at `start` belong to a line end counted last
// time: they do when the bytes before them are a CR and line feeds only (a
// CR takes every line feed that follows it); a lone line feed is a line end
// of its own.
core::Result<bool> InsideCrLineEnd(platform::OpenFile& log, std::uint64_t start) {
  constexpr std::uint64_t kPiece = 4096;
  std::string bytes;
  for (std::uint64_t upTo = start; upTo > 0;) {
    std::uint64_t begin = upTo - std::min(kPiece, upTo);
    if (int error = log.ReadAt(begin, static_cast<std::size_t>(upTo - begin), bytes)) return LogReadOutcome(error);
    std::size_t at = bytes.find_last_not_of('\n');
    if (at != std::string::npos) return bytes[at] == '\r';
    upTo = begin;
  }
  return false;
}

// Where the counting begins at `start`: after the line feeds there that
// finish a line end counted last time.
core::Result<std::uint64_t> SkipRestOfLineEnd(platform::OpenFile& log, std::uint64_t size, std::uint64_t start) {
  core::Result<bool> inside = InsideCrLineEnd(log, start);
  if (!inside.ok()) return inside.status();
  std::string bytes;
  while (*inside && start < size) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size - start, 4096));
    if (int error = log.ReadAt(start, piece, bytes)) return LogReadOutcome(error);
    std::size_t lineFeeds = std::min(bytes.find_first_not_of('\n'), bytes.size());
    start += lineFeeds;
    if (lineFeeds < piece || bytes.empty()) break;
  }
  return start;
}

// The head and tail checks of the first `counted` bytes.
struct EndChecks {
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
};
core::Result<EndChecks> Fingerprint(platform::OpenFile& log, std::uint64_t counted) {
  std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(counted, kHeadCheckBytes));
  core::Result<std::string> head = ReadExactly(log, 0, headSize);
  if (!head.ok()) return head.status();
  std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(counted, kTailCheckBytes));
  core::Result<std::string> tail = ReadExactly(log, counted - tailSize, tailSize);
  if (!tail.ok()) return tail.status();
  return EndChecks{Crc32(*head), Crc32(*tail)};
}

// The lines the scan's reader makes of the first `size` bytes: what the
// line counter stands at once they are read.
core::Result<std::int64_t> CountLines(platform::OpenFile& log, std::uint64_t size) {
  core::InputFile input;
  if (core::Status opened = input.OpenPart(log, {}, 0, size, core::loc::kCallerLogWindow); opened.failed())
    return opened;
  std::int64_t read = 0;
  // Up to a Ctrl-Z where a line begins too, where the scan stops.
  while (!input.AtEnd()) {
    std::string_view line;
    // A signal that cut the reading short is its error number here, as
    // every read of the log's window has always given it.
    if (int error = input.ReadLineInPlace(line)) return LogReadOutcome(error);
    ++read;
  }
  return read;
}

bool CheckpointsAreWhole(const KnownPart& part) {
  return part.checkpoints && part.checkpoints->size() == store::CheckpointsFor(part.size);
}

// Whether the log, `size` bytes now, is a piece of the part's beginning:
// its head check, when the log reaches that far, and every checkpoint it
// reaches agree.
core::Result<bool> IsPieceOf(platform::OpenFile& log, std::uint64_t size, const KnownPart& part) {
  std::uint64_t headSize = std::min<std::uint64_t>(part.size, kHeadCheckBytes);
  if (size == 0 || size >= part.size || size < headSize) return false;
  std::size_t reached = store::CheckpointsFor(size);
  if (reached > 0 && !CheckpointsAreWhole(part)) return false;
  core::Result<std::string> head = ReadExactly(log, 0, static_cast<std::size_t>(headSize));
  if (!head.ok()) return head.status();
  if (Crc32(*head) != part.headCheck) return false;
  std::vector<std::uint32_t> checkpoints;
  core::Result<std::uint32_t> crc = CrcOfRange(log, 0, reached * store::kCheckpointBytes, 0, &checkpoints);
  if (!crc.ok()) return crc.status();
  return reached == 0 || std::equal(checkpoints.begin(), checkpoints.end(), part.checkpoints->begin());
}

core::Result<Likeness> Compare(platform::OpenFile& log, std::uint64_t size, const KnownPart& part,
                               bool wholeMustAgree) {
  if (size < part.size) {
    core::Result<bool> piece = IsPieceOf(log, size, part);
    if (!piece.ok()) return piece.status();
    return *piece ? Likeness::kCutShort : Likeness::kOther;
  }
  if (wholeMustAgree && !part.wholeCheck) return Likeness::kOther;
  // A failed read is a failure, never a new log: that would count the
  // whole log again.
  core::Result<EndChecks> ends = Fingerprint(log, part.size);
  if (!ends.ok()) return ends.status();
  if (ends->head != part.headCheck || ends->tail != part.tailCheck) return Likeness::kOther;
  if (wholeMustAgree) {
    // The few KiB first: most other logs differ there, and are not read whole.
    core::Result<std::uint32_t> whole = CrcOfRange(log, 0, part.size, 0);
    if (!whole.ok()) return whole.status();
    if (*whole != *part.wholeCheck) return Likeness::kOther;
  }
  return Likeness::kGoesOn;
}

bool PathIsGone(platform::FileSystem& files, const std::string& path) {
  platform::FileKind kind = platform::FileKind::kRegular;
  return files.Inspect(path, kind) == kNone && kind == platform::FileKind::kMissing;
}

}  // namespace

void BeginLogCrc(platform::OpenFile& log, std::uint64_t start, const std::vector<KnownPart>& before, LogCrc& crc) {
  if (start == 0) return crc.Begin(0, 0);
  for (const KnownPart& part : before) {
    if (!part.wholeCheck || part.size > start || !CheckpointsAreWhole(part)) continue;
    crc.Begin(part.size, *part.wholeCheck);
    // Failing here, it is not begun: the part's checks read what they need
    // themselves, and fail as they always did.
    if (!crc.ReadOn(log, start).ok()) crc = LogCrc();
    return;
  }
}

KnownPart PartOf(const store::CallerLogPosition& entry) {
  return {&entry.path,      entry.counted,      entry.headCheck, entry.tailCheck,
          entry.wholeCheck, &entry.checkpoints, entry.file};
}

KnownPart PartOf(const store::HistoryLog& entry) {
  return {&entry.path, entry.added, entry.headCheck, entry.tailCheck, entry.wholeCheck, &entry.checkpoints, entry.file};
}

core::Result<PartChecks> ChecksOfPart(platform::OpenFile& log, std::uint64_t size, const KnownPart* before,
                                      const LogCrc* read) {
  PartChecks made;
  made.file = log.Identity();
  core::Result<EndChecks> ends = Fingerprint(log, size);
  if (!ends.ok()) return ends.status();
  made.headCheck = ends->head;
  made.tailCheck = ends->tail;
  // Only what is new is read for the CRC-32 of the whole part, when the
  // part it goes on from has its checkpoints (an entry of an older format
  // is read again once).
  std::uint64_t from = 0;
  if (before && before->wholeCheck && before->size <= size && CheckpointsAreWhole(*before)) {
    from = before->size;
    made.wholeCheck = *before->wholeCheck;
    made.checkpoints = *before->checkpoints;
  }
  // What the scan read has its CRC-32 already, when it reached the bytes
  // the part goes on from with the CRC-32 that the part has there.
  if (read && read->Covers(from, size)) {
    core::Result<std::uint32_t> readAtFrom = read->CrcAt(log, from);
    if (!readAtFrom.ok()) return readAtFrom.status();
    if (*readAtFrom == made.wholeCheck) {
      core::Result<std::uint32_t> readWhole = read->CrcAt(log, size);
      if (!readWhole.ok()) return readWhole.status();
      made.wholeCheck = *readWhole;
      read->AddCheckpoints(from, size, made.checkpoints);
      return made;
    }
  }
  core::Result<std::uint32_t> whole = CrcOfRange(log, from, size, made.wholeCheck, &made.checkpoints);
  if (!whole.ok()) return whole.status();
  made.wholeCheck = *whole;
  return made;
}

core::Result<Recognition> Recognize(platform::FileSystem& files, platform::OpenFile& log, const std::string& name,
                                    const std::vector<KnownPart>& known) {
  Recognition found;
  core::Result<std::uint64_t> size = SizeOf(log);
  if (!size.ok()) return size.status();
  found.size = *size;
  const platform::FileIdentity file = log.Identity();
  using Way = Recognition::Way;
  auto decide = [&](Way way, std::size_t entry, bool wholeMustAgree) -> core::Status {
    core::Result<Likeness> likeness = Compare(log, found.size, known[entry], wholeMustAgree);
    if (!likeness.ok()) return likeness.status();
    if (wholeMustAgree && *likeness == Likeness::kOther) return {};
    found.way = way;
    found.entry = entry;
    found.likeness = *likeness;
    return {};
  };
  for (std::size_t entry = 0; entry < known.size() && found.way == Way::kNone; ++entry)
    if (*known[entry].path == name)
      if (core::Status decided = decide(Way::kByPath, entry, false); !decided.ok()) return decided;
  for (std::size_t entry = 0; entry < known.size() && found.way == Way::kNone; ++entry)
    if (file.known() && known[entry].file == file) {
      // A renamed folder keeps the file: that is a move, said as one.
      Way way = PathIsGone(files, *known[entry].path) ? Way::kMoved : Way::kByFile;
      if (core::Status decided = decide(way, entry, false); !decided.ok()) return decided;
    }
  // By content: an entry whose path is gone before one whose path still
  // holds its log (the original of a copy).
  std::optional<Recognition> copied;
  for (std::size_t entry = 0; entry < known.size() && found.way == Way::kNone; ++entry) {
    if (known[entry].size == 0) continue;
    bool gone = PathIsGone(files, *known[entry].path);
    if (!gone && copied) continue;
    if (core::Status decided = decide(gone ? Way::kMoved : Way::kCopied, entry, true); !decided.ok()) return decided;
    if (found.way == Way::kCopied) {
      copied = found;
      found.way = Way::kNone;
    }
  }
  if (found.way == Way::kNone && copied) found = *copied;
  return found;
}

core::Result<CountingWindow> PlanWindow(platform::OpenFile& log, const std::vector<KnownPart>& known,
                                        const Recognition& recognition, std::int64_t linesBefore,
                                        std::optional<std::string> openCaller) {
  CountingWindow plan;
  const std::uint64_t size = recognition.size;
  if (recognition.way != Recognition::Way::kNone) {
    switch (recognition.likeness) {
      case Likeness::kGoesOn: {
        plan.linesBefore = linesBefore;
        plan.openCaller = std::move(openCaller);
        core::Result<std::uint64_t> start = SkipRestOfLineEnd(log, size, known[recognition.entry].size);
        if (!start.ok()) return start.status();
        plan.start = *start;
        break;
      }
      case Likeness::kCutShort: {
        // All of it was counted: the counting goes on at its end, where
        // the lines the BBS adds from now on begin.
        plan.start = size;
        plan.cutShort = true;
        core::Result<std::int64_t> lines = CountLines(log, size);
        if (!lines.ok()) return lines.status();
        plan.linesBefore = *lines;
        break;
      }
      case Likeness::kOther: plan.newLog = true; break;
    }
  }
  core::Result<std::uint64_t> end = EndOfLastLine(log, plan.start, size);
  if (!end.ok()) return end.status();
  plan.end = *end;
  return plan;
}

core::Result<CountingWindow> PlanCountingWindow(platform::OpenFile& log, const store::CallerLogPosition* remembered) {
  std::vector<KnownPart> known;
  Recognition recognition;
  core::Result<std::uint64_t> size = SizeOf(log);
  if (!size.ok()) return size.status();
  recognition.size = *size;
  if (remembered) {
    known.push_back(PartOf(*remembered));
    recognition.way = Recognition::Way::kByPath;
    core::Result<Likeness> likeness = Compare(log, recognition.size, known[0], false);
    if (!likeness.ok()) return likeness.status();
    recognition.likeness = *likeness;
  }
  return PlanWindow(log, known, recognition, remembered ? remembered->lines : 0,
                    remembered ? remembered->openCaller : std::nullopt);
}

core::Result<std::optional<std::uint32_t>> HeadCheckOf(platform::OpenFile& log) {
  std::string bytes;
  if (int error = log.ReadAt(0, kHeadCheckBytes, bytes)) return LogReadOutcome(error);
  if (bytes.size() != kHeadCheckBytes) return std::optional<std::uint32_t>();
  return std::optional<std::uint32_t>(Crc32(bytes));
}

core::Result<store::CallerLogPosition> PositionAfterCounting(platform::OpenFile& log, std::uint64_t counted,
                                                             std::int64_t lines, std::optional<std::string> openCaller,
                                                             const store::CallerLogPosition* continued,
                                                             const LogCrc* read) {
  KnownPart before;
  if (continued) before = PartOf(*continued);
  core::Result<PartChecks> checks = ChecksOfPart(log, counted, continued ? &before : nullptr, read);
  if (!checks.ok()) return checks.status();
  store::CallerLogPosition after;
  after.counted = counted;
  after.lines = lines;
  after.openCaller = std::move(openCaller);
  after.headCheck = checks->headCheck;
  after.tailCheck = checks->tailCheck;
  after.wholeCheck = checks->wholeCheck;
  after.file = checks->file;
  after.checkpoints = std::move(checks->checkpoints);
  return after;
}

core::Result<bool> IsCountedPartOf(platform::OpenFile& log, const store::CallerLogPosition& entry) {
  core::Result<std::uint64_t> size = SizeOf(log);
  if (!size.ok()) return size.status();
  if (entry.counted > *size) return false;
  core::Result<Likeness> likeness = Compare(log, *size, PartOf(entry), true);
  if (!likeness.ok()) return likeness.status();
  return *likeness == Likeness::kGoesOn;
}

}  // namespace stats
