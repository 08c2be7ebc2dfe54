// The line reader against the reading rules on random text: line ends in
// every mixture, lines around 255 characters, every buffer boundary, lines
// copied out and lines handed out in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/sequential_input.h"

namespace {

class PieceInput : public platform::InputStream {
 public:
  PieceInput(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = std::min({size, piece_, bytes_.size() - position_});
    bytes_.copy(buffer, got, position_);
    position_ += got;
    return 0;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

// The rules, byte by byte: a line ends at CR (and the LFs after it) or at a
// lone LF; it holds at most 255 characters, the rest being the next line;
// the text ends at its end or at Ctrl-Z where a line would begin.
std::vector<std::string> LinesByTheRules(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] != 26) {
    std::string line;
    while (line.size() < 255 && at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') line += bytes[at++];
    if (line.size() < 255 && at < bytes.size()) {
      if (bytes[at++] == '\r')
        while (at < bytes.size() && bytes[at] == '\n') ++at;
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(LineReader, RandomTextReadsAsTheRulesSay) {
  std::mt19937 random(1990);
  const char alphabet[] = {'a', 'b', ' ', '(', '\r', '\n', '\x1a'};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    std::size_t length = random() % 2000;
    int lineEndOdds = 1 + static_cast<int>(random() % 300);  // short lines to lines far past 255
    for (std::size_t i = 0; i < length; ++i) {
      int pick = static_cast<int>(random() % lineEndOdds);
      bytes += pick < 3 ? alphabet[4 + pick % 2] : alphabet[random() % 4];
      if (random() % 5000 == 0) bytes += '\x1a';
    }
    for (std::size_t piece : {std::size_t{1}, std::size_t{17}, std::size_t{300}, std::size_t{1} << 20}) {
      platform::SequentialInput input(std::make_unique<PieceInput>(bytes, piece));
      std::vector<std::string> lines;
      std::string line;
      while (!input.AtEnd() && input.ReadLine(line) == 0) lines.push_back(line);
      ASSERT_EQ(lines, LinesByTheRules(bytes)) << "round " << round << " piece " << piece;

      // Handed out in place, the lines are the same.
      platform::SequentialInput inPlace(std::make_unique<PieceInput>(bytes, piece));
      std::vector<std::string> viewed;
      std::string_view view;
      while (!inPlace.AtEnd() && inPlace.ReadLine(view) == 0) viewed.emplace_back(view);
      ASSERT_EQ(viewed, lines) << "round " << round << " piece " << piece;
    }
  }
}

}  // namespace
