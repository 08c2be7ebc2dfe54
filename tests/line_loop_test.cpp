// The caller log's line loop on both vector widths: the same line ends
// marked, the same lines handed out, the same counts, on inputs whose line
// ends fall where the loop changes its way of reading.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/line_end_bits.h"
#include "platform/sequential_input.h"
#include "support/run_fixture.h"

namespace {

using platform::VectorWidth;
using testsupport::CallerLine;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::LogOf;
using testsupport::MessageLine;

std::vector<VectorWidth> Widths() {
  std::vector<VectorWidth> widths = {VectorWidth::kSse2};
  if (platform::Supports(VectorWidth::kAvx2)) widths.push_back(VectorWidth::kAvx2);
  return widths;
}

// Hands out its bytes in pieces of `piece`, so that buffer ends fall
// inside lines, line ends and runs of line feeds.
class PieceInput : public platform::InputStream {
 public:
  PieceInput(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = std::min({size, piece_, bytes_.size() - at_});
    bytes_.copy(buffer, got, at_);
    at_ += got;
    return 0;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

struct Read {
  std::string line;
  std::uint64_t offset;  // after it
  std::size_t number;    // from 1
  bool operator==(const Read&) const = default;
  friend void PrintTo(const Read& read, std::ostream* out) {
    *out << "line " << read.number << " \"" << read.line << "\", then offset " << read.offset;
  }
};

// Every line as ReadLine reads it into a string, one by one.
std::vector<Read> LineByLine(const std::string& bytes, std::size_t piece) {
  platform::SequentialInput input(std::make_unique<PieceInput>(bytes, piece));
  std::vector<Read> lines;
  std::string line;
  while (!input.AtEnd() && input.ReadLine(line) == 0) lines.push_back({line, input.Offset(), lines.size() + 1});
  return lines;
}

using Passed = platform::SequentialInput::PassedLines;

// The lines whose first six characters are one of `passed`, left out (not
// the last entry, the count).
std::vector<Read> LeftOut(std::vector<Read> lines, Passed passed) {
  std::erase_if(lines, [&](const Read& read) {
    if (read.line.size() < 6 || &read == &lines.back()) return false;
    std::uint64_t start = platform::SequentialInput::SixBytes(read.line);
    return start == passed.first || start == passed.second;
  });
  return lines;
}

// The same as the scan reads them: in place where it can, else the
// ordinary way.
// ordinary way; the lines whose first six bytes are one of `passed` only
// counted, as the scan passes over them.
std::vector<Read> AsTheScanReads(const std::string& bytes, std::size_t piece, VectorWidth width, Passed passed = {}) {
  platform::SequentialInput input(std::make_unique<PieceInput>(bytes, piece));
  input.UseVectors(width);
  std::vector<Read> lines;
  std::size_t number = 0;
  for (;;) {
    const std::size_t before = number;
    number += input.TakeLinesInPlace(~std::size_t{0}, passed, [&](std::string_view line, std::size_t taken) {
      lines.push_back({std::string(line), input.Offset(), before + taken});
      return true;
    });
    if (input.AtEnd()) break;
    std::string_view line;
    if (input.ReadLine(line) != 0) break;
    lines.push_back({std::string(line), input.Offset(), ++number});
  }
  // The last line's number: how many were read.
  lines.push_back({"", input.Offset(), number});
  return lines;
}

// Lines whose ends stand at a 64-byte block's last byte, first byte and
// across its edge, a CR at a block's end with its LF in the next, runs of
// line feeds, lone CRs and LFs, lines of a block and more, of 254, 255 and
// 256 characters and longer, six-blank lines, and a Ctrl-Z where a line
// begins (the end) or within one (a byte of it).
std::string OddBytes() {
  std::string bytes;
  for (std::size_t length : {62u, 63u, 64u, 65u, 127u, 128u}) bytes += std::string(length, 'a') + "\r\n";
  bytes += std::string(63, 'b') + "\r" + "\n\n\n" + "c\rd\ne\n\r\n\r\r";
  for (std::size_t length : {200u, 254u, 255u, 256u, 509u, 510u, 511u, 700u})
    bytes += std::string(length, 'L') + "\r\n";
  bytes += "      six blanks\r\n      \r\n     five\r\n******\r\n" + std::string(6, ' ') + "\n";
  bytes += "inside \x1a a line\r\n";
  return bytes;
}

// Where the sequential reader begins its lines, byte by byte: after a CR
// and the line feeds right after it, or after a lone LF.
std::vector<std::uint64_t> LineStartsOneByOne(const std::string& bytes) {
  std::vector<std::uint64_t> starts(bytes.size() / 64 + 1);
  for (std::size_t at = 0; at < bytes.size();) {
    const char byte = bytes[at++];
    if (byte == '\r')
      while (at < bytes.size() && bytes[at] == '\n') ++at;
    if (byte == '\r' || byte == '\n') starts[at / 64] |= std::uint64_t{1} << (at % 64);
  }
  starts.resize(bytes.size() / 64);
  return starts;
}

TEST(LineLoop, BothWidthsMarkTheSameLineEndsAndStarts) {
  std::mt19937 random(30);
  std::string bytes(64 * 64, ' ');
  const char kinds[] = {'\r', '\n', 'x', 8, 9, 11, 12, 14, 15, '\xd', '\xa', '\x8d', '\x8a', 0};
  for (char& byte : bytes) byte = kinds[random() % sizeof kinds];
  // Runs of line feeds after a CR that cross a block's edge, end at it and
  // begin after it, and a CR as a block's last byte.
  bytes.replace(60, 8, "\r\n\n\n\n\n\n\n");
  bytes.replace(125, 3, "\r\n\n");
  bytes.replace(191, 2, "\r\n");
  bytes.replace(255, 2, "\rx");
  bytes.replace(318, 69, "\r" + std::string(68, '\n'));
  std::vector<std::uint64_t> ends(64);
  for (std::size_t at = 0; at < bytes.size(); ++at)
    if (bytes[at] == '\r' || bytes[at] == '\n') ends[at / 64] |= std::uint64_t{1} << (at % 64);
  const std::vector<std::uint64_t> starts = LineStartsOneByOne(bytes);
  for (VectorWidth width : Widths()) {
    // At once, and a block at a time with the carry handed on.
    std::vector<std::uint64_t> endBits(64), startBits(64), endsOneByOne(64), startsOneByOne(64);
    platform::LineMarksCarry carry;
    platform::MarkLines(bytes.data(), 64, endBits.data(), startBits.data(), width, carry);
    platform::LineMarksCarry blockCarry;
    for (std::size_t block = 0; block < 64; ++block)
      platform::MarkLines(bytes.data() + 64 * block, 1, &endsOneByOne[block], &startsOneByOne[block], width,
                          blockCarry);
    EXPECT_EQ(endBits, ends) << static_cast<int>(width);
    EXPECT_EQ(startBits, starts) << static_cast<int>(width);
    EXPECT_EQ(endsOneByOne, ends) << static_cast<int>(width);
    EXPECT_EQ(startsOneByOne, starts) << static_cast<int>(width);
  }
}

TEST(LineLoop, BothWidthsReadTheOddLinesAsReadLineDoes) {
  std::string bytes = OddBytes();
  // Past a buffer's end too: the same lines again after 128 KiB of them.
  std::string large;
  while (large.size() < (1u << 17) + 5000) large += OddBytes();
  using platform::SequentialInput;
  // Passing over none, the six-blank lines and separators as the scan does,
  // and the lines of a block and more, and of 255 and more.
  const Passed passings[] = {{},
                             {SequentialInput::SixBytes("      "), SequentialInput::SixBytes("******")},
                             {SequentialInput::SixBytes("aaaaaa"), SequentialInput::SixBytes("LLLLLL")}};
  for (const std::string& input : {bytes, large, bytes + "\x1a" + "after the end\r\n"}) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{4096}, input.size()}) {
      std::vector<Read> lines = LineByLine(input, piece);
      for (const Passed& passed : passings) {
        std::vector<Read> expected = lines;
        expected.push_back({"", lines.back().offset, lines.size()});
        expected = LeftOut(expected, passed);
        // Lines that must be read the ordinary way are handed out however
        // they begin.
        for (VectorWidth width : Widths()) {
          std::vector<Read> read = AsTheScanReads(input, piece, width, passed);
          EXPECT_EQ(LeftOut(read, passed), expected)
              << "piece " << piece << ", width " << static_cast<int>(width) << ", passing " << passed.first;
          // Read whole, the lines that begin so are passed over in place.
          if (piece == input.size() && passed.first != Passed{}.first) {
            EXPECT_LT(read.size(), lines.size());
          }
        }
      }
    }
  }
}

TEST(LineLoop, BothWidthsCountTheOddLogAlike) {
  // Calls whose lines end where the loop reads differently: the odd lines
  // between the calls, message lines longer than a block and than a line,
  // a logoff at a block's edge, and the end at a Ctrl-Z.
  std::vector<std::string> lines;
  for (int call = 0; call < 40; ++call) {
    lines.push_back(kSeparatorLine);
    lines.push_back(CallerLine(call % 3 ? "ANN LEE" : "BOB RAY"));
    lines.push_back(MessageLine("CONF " + std::to_string(call % 7), std::string(call * 7, 'x') + " #1 (To: ALL)"));
    lines.push_back(std::string(call + 40, 'a'));
    lines.push_back(MessageLine(std::string(call % 5 * 60, 'N'), "#2"));
    lines.push_back(std::string(6, ' ') + std::string(call % 4 * 30, ' ') + "Message Left: " + "X #3");
    if (call % 4 == 0) lines.push_back(kLogoffLine);
  }
  std::string log = OddBytes() + LogOf(lines) + OddBytes() + LogOf({CallerLine("ANN LEE"), MessageLine("LAST")}) +
                    "\x1a" + LogOf({MessageLine("AFTER THE END")});
  std::vector<std::string> files;
  core::Number lineCount = 0;
  for (VectorWidth width : Widths()) {
    testsupport::RunHost host("\"ANN LEE\",\"001\"\r\n\"BOB RAY\",\"002\"\r\n");
    host.machine.UseVectors(width);
    ASSERT_EQ(host.Run(log), 0);
    std::vector<std::string> these;
    for (const char* name : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.CNF", "PELTRANO.RPT", "PELTRANO.HST"}) {
      std::string text = host.ReadFile(name);
      // The history's note of the log names its path and its inode, which
      // are the host's own.
      if (std::size_t note = text.find("\"LOG\""); note != std::string::npos)
        text.erase(note, text.find('\n', note) - note);
      these.push_back(text);
    }
    if (files.empty()) {
      files = these;
      lineCount = host.LinesRead();
      EXPECT_NE(files[0].find("\"LAST\""), std::string::npos);
      EXPECT_EQ(files[2].find("AFTER THE END"), std::string::npos);
    } else {
      EXPECT_EQ(these, files);
      EXPECT_EQ(host.LinesRead(), lineCount);
    }
  }
}

}  // namespace
