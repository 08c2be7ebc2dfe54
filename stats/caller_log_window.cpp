#include "stats/caller_log_window.h"

#include <zlib.h>

#include <algorithm>

namespace stats {
namespace {

using platform::err::kNone;

std::uint32_t Crc32(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  return static_cast<std::uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}


// The CRC-32 `crc` carried on over the bytes `from` up to `to`, read in
// pieces.
int CrcOfRange(platform::FileSystem& files, const std::string& path, std::uint64_t from, std::uint64_t to,
               std::uint32_t& crc) {
  constexpr std::uint64_t kPiece = 1 << 20;
  std::string bytes;
  uLong carried = crc;
  for (std::uint64_t at = from; at < to;) {
    std::size_t size = static_cast<std::size_t>(std::min(kPiece, to - at));
    if (int error = files.ReadAt(path, at, size, bytes)) return error;
    if (bytes.size() != size) return platform::err::kInputPastEnd;
    carried = crc32(carried, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(size));
    at += size;
  }
  crc = static_cast<std::uint32_t>(carried);
  return kNone;
}

// One past the last CR or LF in [from, size), or `from` when there is none.
int EndOfLastLine(platform::FileSystem& files, const std::string& path, std::uint64_t from, std::uint64_t size,
                  std::uint64_t& end) {
  constexpr std::uint64_t kPiece = 1 << 16;
  std::uint64_t upTo = size;
  std::string bytes;
  while (upTo > from) {
    std::uint64_t begin = upTo - std::min(kPiece, upTo - from);
    if (int error = files.ReadAt(path, begin, static_cast<std::size_t>(upTo - begin), bytes)) return error;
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
int InsideCrLineEnd(platform::FileSystem& files, const std::string& path, std::uint64_t start, bool& inside) {
  constexpr std::uint64_t kPiece = 4096;
  inside = false;
  std::string bytes;
  for (std::uint64_t upTo = start; upTo > 0;) {
    std::uint64_t begin = upTo - std::min(kPiece, upTo);
    if (int error = files.ReadAt(path, begin, static_cast<std::size_t>(upTo - begin), bytes)) return error;
    std::size_t at = bytes.find_last_not_of('\n');
    if (at != std::string::npos) {
      inside = bytes[at] == '\r';
      return kNone;
    }
    upTo = begin;
  }
  return kNone;
}

int SkipRestOfLineEnd(platform::FileSystem& files, const std::string& path, std::uint64_t size,
                      std::uint64_t& start) {
  bool inside = false;
  if (int error = InsideCrLineEnd(files, path, start, inside)) return error;
  std::string bytes;
  while (inside && start < size) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size - start, 4096));
    if (int error = files.ReadAt(path, start, piece, bytes)) return error;
    std::size_t lineFeeds = std::min(bytes.find_first_not_of('\n'), bytes.size());
    start += lineFeeds;
    if (lineFeeds < piece || bytes.empty()) break;
  }
  return kNone;
}

}  // namespace

int Fingerprint(platform::FileSystem& files, const std::string& path, std::uint64_t counted,
                std::uint32_t& head, std::uint32_t& tail) {
  std::string bytes;
  std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(counted, kHeadCheckBytes));
  if (int error = files.ReadAt(path, 0, headSize, bytes)) return error;
  if (bytes.size() != headSize) return platform::err::kInputPastEnd;
  head = Crc32(bytes);
  std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(counted, kTailCheckBytes));
  if (int error = files.ReadAt(path, counted - tailSize, tailSize, bytes)) return error;
  if (bytes.size() != tailSize) return platform::err::kInputPastEnd;
  tail = Crc32(bytes);
  return kNone;
}

int PlanCountingWindow(platform::FileSystem& files, const std::string& path,
                       const store::CallerLogPosition* remembered, CountingWindow& window) {
  CountingWindow plan;
  std::uint64_t size = 0;
  if (int error = files.SizeOf(path, size)) return error;
  if (remembered) {
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    bool same = remembered->counted <= size;
    if (same) {
      // A failed read is a failure, never a new log: that would count the
      // whole log again.
      if (int error = Fingerprint(files, path, remembered->counted, head, tail)) return error;
      same = head == remembered->headCheck && tail == remembered->tailCheck;
    }
    if (same) {
      plan.start = remembered->counted;
      plan.linesBefore = remembered->lines;
      plan.openCaller = remembered->openCaller;
      if (int error = SkipRestOfLineEnd(files, path, size, plan.start)) return error;
    } else {
      plan.newLog = true;
    }
  }
  if (int error = EndOfLastLine(files, path, plan.start, size, plan.end)) return error;
  window = std::move(plan);
  return kNone;
}

int PositionAfterCounting(platform::FileSystem& files, const std::string& path, std::uint64_t counted,
                          std::int64_t lines, std::optional<std::string> openCaller,
                          const store::CallerLogPosition* continued, store::CallerLogPosition& position) {
  store::CallerLogPosition after;
  after.path = path;
  after.counted = counted;
  after.lines = lines;
  after.openCaller = std::move(openCaller);
  if (int error = Fingerprint(files, path, counted, after.headCheck, after.tailCheck)) return error;
  // Only what is new is read for the CRC-32 of the whole counted part.
  std::uint64_t from = 0;
  std::uint32_t whole = 0;
  if (continued && continued->wholeCheck && continued->counted <= counted) {
    from = continued->counted;
    whole = *continued->wholeCheck;
  }
  if (int error = CrcOfRange(files, path, from, counted, whole)) return error;
  after.wholeCheck = whole;
  position = std::move(after);
  return kNone;
}

}  // namespace stats

namespace stats {

int IsCountedPartOf(platform::FileSystem& files, const std::string& path, const store::CallerLogPosition& entry,
                    bool& same) {
  same = false;
  if (!entry.wholeCheck) return kNone;
  std::uint64_t size = 0;
  if (int error = files.SizeOf(path, size)) return error;
  if (entry.counted > size) return kNone;
  // The few KiB first: most other logs differ there, and are not read whole.
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  if (int error = Fingerprint(files, path, entry.counted, head, tail)) return error;
  if (head != entry.headCheck || tail != entry.tailCheck) return kNone;
  std::uint32_t whole = 0;
  if (int error = CrcOfRange(files, path, 0, entry.counted, whole)) return error;
  same = whole == *entry.wholeCheck;
  return kNone;
}

}  // namespace stats
