#include "stats/caller_log_window.h"

#include <algorithm>

#include "core/files.h"
#include "core/locations.h"
#include "store/counted_part.h"

namespace stats {
namespace {

using platform::err::kNone;

std::uint32_t Crc32(const std::string& bytes) { return CarriedCrc32(0, bytes.data(), bytes.size()); }

// The CRC-32 `crc` carried on over the bytes `from` up to `to`, read in
// pieces; at each whole MiB from the start, up to the last checkpoint kept,
// the CRC-32 so far is added to `checkpoints` (when given).
int CrcOfRange(platform::OpenFile& log, std::uint64_t from, std::uint64_t to, std::uint32_t& crc,
               std::vector<std::uint32_t>* checkpoints = nullptr) {
  constexpr std::uint64_t kPiece = store::kCheckpointBytes;
  std::string bytes;
  std::uint32_t carried = crc;
  for (std::uint64_t at = from; at < to;) {
    std::uint64_t nextCheckpoint = (at / kPiece + 1) * kPiece;
    std::size_t size = static_cast<std::size_t>(std::min(nextCheckpoint, to) - at);
    if (int error = log.ReadAt(at, size, bytes)) return error;
    if (bytes.size() != size) return platform::err::kInputPastEnd;
    carried = CarriedCrc32(carried, bytes.data(), size);
    at += size;
    if (checkpoints && at % kPiece == 0 && checkpoints->size() < store::CheckpointsFor(at))
      checkpoints->push_back(carried);
  }
  crc = carried;
  return kNone;
}

// One past the last CR or LF in [from, size), or `from` when there is none.
int EndOfLastLine(platform::OpenFile& log, std::uint64_t from, std::uint64_t size, std::uint64_t& end) {
  constexpr std::uint64_t kPiece = 1 << 16;
  std::uint64_t upTo = size;
  std::string bytes;
  while (upTo > from) {
    std::uint64_t begin = upTo - std::min(kPiece, upTo - from);
    if (int error = log.ReadAt(begin, static_cast<std::size_t>(upTo - begin), bytes)) return error;
    std::size_t at = bytes.find_last_of("\r\n");
    if (at != std::string::npos) {
      end = begin + at + 1;
      return kNone;
    }
    upTo = begin;
  }
  end = from;
  return kNone;
}

// Whether the line feeds at `start` belong to a line end counted last
// time: they do when the bytes before them are a CR and line feeds only (a
// CR takes every line feed that follows it); a lone line feed is a line end
// of its own.
int InsideCrLineEnd(platform::OpenFile& log, std::uint64_t start, bool& inside) {
  constexpr std::uint64_t kPiece = 4096;
  inside = false;
  std::string bytes;
  for (std::uint64_t upTo = start; upTo > 0;) {
    std::uint64_t begin = upTo - std::min(kPiece, upTo);
    if (int error = log.ReadAt(begin, static_cast<std::size_t>(upTo - begin), bytes)) return error;
    std::size_t at = bytes.find_last_not_of('\n');
    if (at != std::string::npos) {
      inside = bytes[at] == '\r';
      return kNone;
    }
    upTo = begin;
  }
  return kNone;
}

int SkipRestOfLineEnd(platform::OpenFile& log, std::uint64_t size, std::uint64_t& start) {
  bool inside = false;
  if (int error = InsideCrLineEnd(log, start, inside)) return error;
  std::string bytes;
  while (inside && start < size) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size - start, 4096));
    if (int error = log.ReadAt(start, piece, bytes)) return error;
    std::size_t lineFeeds = std::min(bytes.find_first_not_of('\n'), bytes.size());
    start += lineFeeds;
    if (lineFeeds < piece || bytes.empty()) break;
  }
  return kNone;
}

int Fingerprint(platform::OpenFile& log, std::uint64_t counted, std::uint32_t& head, std::uint32_t& tail) {
  std::string bytes;
  std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(counted, kHeadCheckBytes));
  if (int error = log.ReadAt(0, headSize, bytes)) return error;
  if (bytes.size() != headSize) return platform::err::kInputPastEnd;
  head = Crc32(bytes);
  std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(counted, kTailCheckBytes));
  if (int error = log.ReadAt(counted - tailSize, tailSize, bytes)) return error;
  if (bytes.size() != tailSize) return platform::err::kInputPastEnd;
  tail = Crc32(bytes);
  return kNone;
}

// The lines the scan's reader makes of the first `size` bytes: what the
// line counter stands at once they are read.
int CountLines(platform::OpenFile& log, std::uint64_t size, std::int64_t& lines) {
  core::InputFile input;
  if (core::Status opened = input.OpenPart(log, {}, 0, size, core::loc::kCallerLogWindow); opened.failed())
    return opened.failure().errorNumber;
  std::int64_t read = 0;
  // Up to a Ctrl-Z where a line begins too, where the scan stops.
  while (!input.AtEnd()) {
    std::string_view line;
    if (int error = input.ReadLineInPlace(line)) return error;
    ++read;
  }
  lines = read;
  return kNone;
}

bool CheckpointsAreWhole(const KnownPart& part) {
  return part.checkpoints && part.checkpoints->size() == store::CheckpointsFor(part.size);
}

// Whether the log, `size` bytes now, is a piece of the part's beginning:
// its head check, when the log reaches that far, and every checkpoint it
// reaches agree.
int IsPieceOf(platform::OpenFile& log, std::uint64_t size, const KnownPart& part, bool& piece) {
  piece = false;
  std::uint64_t headSize = std::min<std::uint64_t>(part.size, kHeadCheckBytes);
  if (size == 0 || size >= part.size || size < headSize) return kNone;
  std::size_t reached = store::CheckpointsFor(size);
  if (reached > 0 && !CheckpointsAreWhole(part)) return kNone;
  std::string bytes;
  if (int error = log.ReadAt(0, static_cast<std::size_t>(headSize), bytes)) return error;
  if (bytes.size() != headSize) return platform::err::kInputPastEnd;
  if (Crc32(bytes) != part.headCheck) return kNone;
  std::uint32_t crc = 0;
  std::vector<std::uint32_t> checkpoints;
  if (int error = CrcOfRange(log, 0, reached * store::kCheckpointBytes, crc, &checkpoints)) return error;
  piece = reached == 0 || std::equal(checkpoints.begin(), checkpoints.end(), part.checkpoints->begin());
  return kNone;
}

int Compare(platform::OpenFile& log, std::uint64_t size, const KnownPart& part, bool wholeMustAgree,
            Likeness& likeness) {
  likeness = Likeness::kOther;
  if (size < part.size) {
    bool piece = false;
    if (int error = IsPieceOf(log, size, part, piece)) return error;
    if (piece) likeness = Likeness::kCutShort;
    return kNone;
  }
  if (wholeMustAgree && !part.wholeCheck) return kNone;
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  // A failed read is a failure, never a new log: that would count the
  // whole log again.
  if (int error = Fingerprint(log, part.size, head, tail)) return error;
  if (head != part.headCheck || tail != part.tailCheck) return kNone;
  if (wholeMustAgree) {
    // The few KiB first: most other logs differ there, and are not read whole.
    std::uint32_t whole = 0;
    if (int error = CrcOfRange(log, 0, part.size, whole)) return error;
    if (whole != *part.wholeCheck) return kNone;
  }
  likeness = Likeness::kGoesOn;
  return kNone;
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
    if (crc.ReadOn(log, start) != kNone) crc = LogCrc();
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

int ChecksOfPart(platform::OpenFile& log, std::uint64_t size, const KnownPart* before, PartChecks& checks,
                 const LogCrc* read) {
  PartChecks made;
  made.file = log.Identity();
  if (int error = Fingerprint(log, size, made.headCheck, made.tailCheck)) return error;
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
  std::uint32_t readAtFrom = 0;
  if (read && read->Covers(from, size)) {
    if (int error = read->CrcAt(log, from, readAtFrom)) return error;
  }
  if (read && read->Covers(from, size) && readAtFrom == made.wholeCheck) {
    if (int error = read->CrcAt(log, size, made.wholeCheck)) return error;
    read->AddCheckpoints(from, size, made.checkpoints);
  } else if (int error = CrcOfRange(log, from, size, made.wholeCheck, &made.checkpoints)) {
    return error;
  }
  checks = std::move(made);
  return kNone;
}

int Recognize(platform::FileSystem& files, platform::OpenFile& log, const std::string& name,
              const std::vector<KnownPart>& known, Recognition& recognition) {
  Recognition found;
  if (int error = log.Size(found.size)) return error;
  const platform::FileIdentity file = log.Identity();
  using Way = Recognition::Way;
  auto decide = [&](Way way, std::size_t entry, bool wholeMustAgree) -> int {
    Likeness likeness = Likeness::kOther;
    if (int error = Compare(log, found.size, known[entry], wholeMustAgree, likeness)) return error;
    if (wholeMustAgree && likeness == Likeness::kOther) return kNone;
    found.way = way;
    found.entry = entry;
    found.likeness = likeness;
    return kNone;
  };
  for (std::size_t entry = 0; entry < known.size() && found.way == Way::kNone; ++entry)
    if (*known[entry].path == name)
      if (int error = decide(Way::kByPath, entry, false)) return error;
  for (std::size_t entry = 0; entry < known.size() && found.way == Way::kNone; ++entry)
    if (file.known() && known[entry].file == file) {
      // A renamed folder keeps the file: that is a move, said as one.
      if (int error = decide(PathIsGone(files, *known[entry].path) ? Way::kMoved : Way::kByFile, entry, false))
        return error;
    }
  // By content: an entry whose path is gone before one whose path still
  // holds its log (the original of a copy).
  std::optional<Recognition> copied;
  for (std::size_t entry = 0; entry < known.size() && found.way == Way::kNone; ++entry) {
    if (known[entry].size == 0) continue;
    bool gone = PathIsGone(files, *known[entry].path);
    if (!gone && copied) continue;
    if (int error = decide(gone ? Way::kMoved : Way::kCopied, entry, true)) return error;
    if (found.way == Way::kCopied) {
      copied = found;
      found.way = Way::kNone;
    }
  }
  if (found.way == Way::kNone && copied) found = *copied;
  recognition = found;
  return kNone;
}

int PlanWindow(platform::OpenFile& log, const std::vector<KnownPart>& known, const Recognition& recognition,
               std::int64_t linesBefore, std::optional<std::string> openCaller, CountingWindow& window) {
  CountingWindow plan;
  const std::uint64_t size = recognition.size;
  if (recognition.way != Recognition::Way::kNone) {
    switch (recognition.likeness) {
      case Likeness::kGoesOn:
        plan.start = known[recognition.entry].size;
        plan.linesBefore = linesBefore;
        plan.openCaller = std::move(openCaller);
        if (int error = SkipRestOfLineEnd(log, size, plan.start)) return error;
        break;
      case Likeness::kCutShort:
        // All of it was counted: the counting goes on at its end, where
        // the lines the BBS adds from now on begin.
        plan.start = size;
        plan.cutShort = true;
        if (int error = CountLines(log, size, plan.linesBefore)) return error;
        break;
      case Likeness::kOther: plan.newLog = true; break;
    }
  }
  if (int error = EndOfLastLine(log, plan.start, size, plan.end)) return error;
  window = std::move(plan);
  return kNone;
}

int PlanCountingWindow(platform::OpenFile& log, const store::CallerLogPosition* remembered, CountingWindow& window) {
  std::vector<KnownPart> known;
  Recognition recognition;
  if (int error = log.Size(recognition.size)) return error;
  if (remembered) {
    known.push_back(PartOf(*remembered));
    recognition.way = Recognition::Way::kByPath;
    if (int error = Compare(log, recognition.size, known[0], false, recognition.likeness)) return error;
  }
  return PlanWindow(log, known, recognition, remembered ? remembered->lines : 0,
                    remembered ? remembered->openCaller : std::nullopt, window);
}

int HeadCheckOf(platform::OpenFile& log, std::optional<std::uint32_t>& head) {
  head.reset();
  std::string bytes;
  if (int error = log.ReadAt(0, kHeadCheckBytes, bytes)) return error;
  if (bytes.size() == kHeadCheckBytes) head = Crc32(bytes);
  return kNone;
}

int PositionAfterCounting(platform::OpenFile& log, std::uint64_t counted, std::int64_t lines,
                          std::optional<std::string> openCaller, const store::CallerLogPosition* continued,
                          store::CallerLogPosition& position, const LogCrc* read) {
  PartChecks checks;
  KnownPart before;
  if (continued) before = PartOf(*continued);
  if (int error = ChecksOfPart(log, counted, continued ? &before : nullptr, checks, read)) return error;
  store::CallerLogPosition after;
  after.counted = counted;
  after.lines = lines;
  after.openCaller = std::move(openCaller);
  after.headCheck = checks.headCheck;
  after.tailCheck = checks.tailCheck;
  after.wholeCheck = checks.wholeCheck;
  after.file = checks.file;
  after.checkpoints = std::move(checks.checkpoints);
  position = std::move(after);
  return kNone;
}

int IsCountedPartOf(platform::OpenFile& log, const store::CallerLogPosition& entry, bool& same) {
  same = false;
  std::uint64_t size = 0;
  if (int error = log.Size(size)) return error;
  if (entry.counted > size) return kNone;
  Likeness likeness = Likeness::kOther;
  if (int error = Compare(log, size, PartOf(entry), true, likeness)) return error;
  same = likeness == Likeness::kGoesOn;
  return kNone;
}

}  // namespace stats
