#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
//   "PELTRANO.POS","2"                                    first line, format 2
//   "LOG","<path>","<counted>","<lines>","<check>","<call>","<caller>","<whole>"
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
// under another path is known as this one, moved.
//
// Format 1, written before the whole part's CRC-32 was kept, is read too:
// its LOG lines end after the caller (so does one written for an entry
// without that CRC), and such a log is not known when moved.
//
// CONF, in order: the conferences of PELTRANO.CNF in the order the counting
// first met them since the statistics were last reset. The conference
// report sorts them from that order every time, so that conferences with
// equal counts stand as one run over the whole log would leave them.
struct CallerLogPosition {
  std::string path;
  std::uint64_t counted = 0;
  std::int64_t lines = 0;
  std::uint32_t headCheck = 0;
  std::uint32_t tailCheck = 0;
  std::optional<std::string> openCaller;
  std::optional<std::uint32_t> wholeCheck;  // none from format 1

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

std::string FormatPositions(const Positions& positions);

// False for a text that is not such a file (`problem` then says where);
// `positions` is changed only on success.
bool ParsePositions(std::string_view text, Positions& positions, std::string& problem);

}  // namespace store
