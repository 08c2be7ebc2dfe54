#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "platform/file_system.h"

namespace store {

// PELTRANO.POS: what the runs with /I have counted, so that each line of a
// caller log is counted once.
//
// Text in the style of the pair files: CR LF line ends, every field quoted,
// fields separated by commas. A text field holds its bytes unconverted except
// for the double quote, the percent sign and the control characters, written
// as "%" and two hexadecimal digits (%22, %25, %0D), so that any path or
// caller name survives. The lines:
//
//   "PELTRANO.POS","3"                                    first line, format 3
//   "LOG","<path>","<counted>","<lines>","<check>","<call>","<caller>","<whole>","<device>","<inode>","<checkpoints>"
//   "CONF","<label>"
//
// LOG, one per caller log: its full path; the bytes counted, always up to a
// line end (the next run starts there); the lines read up to there; the
// fingerprint of what was counted, "<head>-<tail>", the CRC-32 of its first
// 4096 bytes and of the 1024 bytes just before the end of the counted part,
// in eight hexadecimal digits each; "OPEN" and the caller's upper-cased name
// when a call was still going on at that point (its later messages still
// count for that caller), else "NONE" and an empty name; the CRC-32 of the
// whole counted part, in eight hexadecimal digits, by which a log found
// under another path is known as this one; the device and inode of the
// file counted (empty when the file system gave none), by which the same
// file under a second path (a bind mount, a renamed folder) is known; the
// CRC-32 of each whole MiB from the start (store/counted_part.h), by which
// a log shorter than the counted part is known as a piece of it.
//
// Formats 1 and 2 are read too: a LOG line of format 1 ends after the
// caller (and such a log is not known under another path), one of format 2
// after the whole part's CRC-32 (known by its content only, not as a piece
// of it). The next run writes format 3.
//
// CONF, in order: the conferences of PELTRANO.CNF in the order the counting
// first met them since the statistics were last reset. The conference
// report sorts them from that order every time, so that conferences with
// equal counts stand as one run over the whole log would leave them.
//
// The file is read a line at a time: at most kMaxPositionLogs LOG lines,
// kMaxPositionConferences CONF lines and kMaxOwnLineBytes bytes to a line;
// a file beyond them is not understood.
struct CallerLogPosition {
  std::string path;
  std::uint64_t counted = 0;
  std::int64_t lines = 0;
  std::uint32_t headCheck = 0;
  std::uint32_t tailCheck = 0;
  std::optional<std::string> openCaller;
  std::optional<std::uint32_t> wholeCheck;  // none from format 1
  platform::FileIdentity file;              // unknown from formats 1 and 2
  std::vector<std::uint32_t> checkpoints;   // none from formats 1 and 2
  // The checkpoints are not held (a run cannot need them): those of the
  // file's LOG line of this number (from 1), read again when it is written.
  std::size_t checkpointsOfLine = 0;

  bool operator==(const CallerLogPosition&) const = default;
};

struct Positions {
  std::vector<CallerLogPosition> logs;
  std::vector<std::string> conferenceOrder;

  bool operator==(const Positions&) const = default;

  const CallerLogPosition* Find(const std::string& path) const;
  // Replaces the entry of the same path, or adds one at the end.
  void Put(const CallerLogPosition& position);
};

constexpr const char* kPositionFileName = "PELTRANO.POS";
// Far more caller logs than a board has nodes (a copy of a log takes a
// place of its own), and every conference PELTRANO.CNF can hold.
constexpr std::size_t kMaxPositionLogs = 1000;
constexpr std::size_t kMaxPositionConferences = 32767;
// The longest line of PELTRANO.POS and PELTRANO.HST: a path and two names
// at their longest, all escaped, and every checkpoint, fit with room.
constexpr std::size_t kMaxOwnLineBytes = 64 * 1024;

std::string FormatPositions(const Positions& positions);
// The same text, written to `out` a piece at a time as it is made (1,000
// logs of 4,096 checkpoints run to 38 MB), never held whole. The
// checkpoints not held are read again a LOG line at a time from the file
// read (`readAgain`, which hands each line to its callback and returns
// false when it cannot): false when they cannot be, or it no longer holds
// them.
using LinesReader = std::function<bool(const std::function<bool(std::string_view)>&)>;
bool WritePositions(const Positions& positions, platform::OutputStream& out, const LinesReader& readAgain = {});

// Reads PELTRANO.POS a line at a time (each without its line end), so that
// the file is never held whole.
class PositionsReader {
 public:
  PositionsReader() = default;
  // The checkpoints are held only of the parts that begin with the first
  // 4 KiB of the caller log (their head check is `logHead`, the CRC-32 of
  // them; none for a log shorter): only those can be compared with it, or
  // carried on from. The others' are read again when the file is written,
  // so that 1,000 logs of 4,096 checkpoints are not held.
  explicit PositionsReader(std::optional<std::uint32_t> logHead) : onlyOf_(true), logHead_(logHead) {}
  // False at a line that is not understood; nothing more should be given.
  bool Line(std::string_view line);
  // A line longer than kMaxOwnLineBytes, which the caller does not hand on.
  void LineTooLong();
  // What was read; for a text that is not such a file, the failure (75 at
  // 340) whose reason says why ("line 3 is not understood").
  core::Result<Positions> Finish();

 private:
  Positions read_;
  int lineNumber_ = 0;
  std::string problem_;
  bool onlyOf_ = false;
  std::optional<std::uint32_t> logHead_;
};

// The same for a whole text.
core::Result<Positions> ParsePositions(std::string_view text);

}  // namespace store
