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
  bool operator==(const Read&) const = default;
};

// Every line as ReadLine reads it into a string, one by one.
std::vector<Read> LineByLine(const std::string& bytes, std::size_t piece) {
  platform::SequentialInput input(std::make_unique<PieceInput>(bytes, piece));
  std::vector<Read> lines;
  std::string line;
  while (!input.AtEnd() && input.ReadLine(line) == 0) lines.push_back({line, input.Offset()});
  return lines;
}

// The same as the scan reads them: in place where it can, else the
// ordinary way.
std::vector<Read> AsTheScanReads(const std::string& bytes, std::size_t piece, VectorWidth width) {
  platform::SequentialInput input(std::make_unique<PieceInput>(bytes, piece));
  input.UseVectors(width);
  std::vector<Read> lines;
  for (;;) {
    input.ForLinesInPlace([&](std::string_view line) {
      lines.push_back({std::string(line), input.Offset()});
      return true;
    });
    if (input.AtEnd()) break;
    std::string_view line;
    if (input.ReadLine(line) != 0) break;
    lines.push_back({std::string(line), input.Offset()});
  }
  return lines;
}

// Lines whose ends stand at a 64-byte block's last byte, first byte and
// across its edge, a CR at a block's end with its LF in the next, runs of
// line feeds, lone CRs and LFs, lines of a block and more, of 254, 255 and
// 256 characters and longer, six-blank lines, and a Ctrl-Z where a line
// begins (the end) or within one (a byte of it).
std::string OddBytes() {
  std::string bytes;
  for (std::size_t length : {62u, 63u, 64u, 65u, 127u, 128u})
    bytes += std::string(length, 'a') + "\r\n";
  bytes += std::string(63, 'b') + "\r" + "\n\n\n" + "c\rd\ne\n\r\n\r\r";
  for (std::size_t length : {200u, 254u, 255u, 256u, 509u, 510u, 511u, 700u})
    bytes += std::string(length, 'L') + "\r\n";
  bytes += "      six blanks\r\n      \r\n     five\r\n******\r\n" + std::string(6, ' ') + "\n";
  bytes += "inside \x1a a line\r\n";
  return bytes;
}

TEST(LineLoop, BothWidthsMarkTheSameLineEnds) {
  std::mt19937 random(30);
  std::string bytes(64 * 64, ' ');
  const char kinds[] = {'\r', '\n', 'x', 8, 9, 11, 12, 14, 15, '\xd', '\xa', '\x8d', '\x8a', 0};
  for (char& byte : bytes) byte = kinds[random() % sizeof kinds];
  std::vector<std::uint64_t> expected(64);
  for (std::size_t at = 0; at < bytes.size(); ++at)
    if (bytes[at] == '\r' || bytes[at] == '\n') expected[at / 64] |= std::uint64_t{1} << (at % 64);
  for (VectorWidth width : Widths()) {
    std::vector<std::uint64_t> bits(64);
    platform::MarkLineEnds(bytes.data(), 64, bits.data(), width);
    EXPECT_EQ(bits, expected) << static_cast<int>(width);
  }
}

TEST(LineLoop, BothWidthsReadTheOddLinesAsReadLineDoes) {
  std::string bytes = OddBytes();
  // Past a buffer's end too: the same lines again after 128 KiB of them.
  std::string large;
  while (large.size() < (1u << 17) + 5000) large += OddBytes();
  for (const std::string& input : {bytes, large, bytes + "\x1a" + "after the end\r\n"}) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{4096}, input.size()}) {
      std::vector<Read> expected = LineByLine(input, piece);
      for (VectorWidth width : Widths())
        EXPECT_EQ(AsTheScanReads(input, piece, width), expected) << "piece " << piece << ", width "
                                                                  << static_cast<int>(width);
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
      if (std::size_t log = text.find("\"LOG\""); log != std::string::npos) text.erase(log, text.find('\n', log) - log);
      these.push_back(text);
    }
    if (files.empty()) {
      files = these;
      lineCount = host.run.logLineNumber;
      EXPECT_NE(files[0].find("\"LAST\""), std::string::npos);
      EXPECT_EQ(files[2].find("AFTER THE END"), std::string::npos);
    } else {
      EXPECT_EQ(these, files);
      EXPECT_EQ(host.run.logLineNumber, lineCount);
    }
  }
}

}  // namespace
