#include "store/position_file.h"

#include <algorithm>
#include <charconv>

#include "store/counted_part.h"
#include "store/escaped_fields.h"

namespace store {
namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size();
}

// Format 1 ends after the caller, format 2 after the whole part's CRC-32.
bool ParseLog(const std::vector<std::string>& f, CallerLogPosition& log) {
  if ((f.size() != 7 && f.size() != 8 && f.size() != 11) || f[1].empty()) return false;
  log.path = f[1];
  if (!ParseNumber(f[2], log.counted) || !ParseNumber(f[3], log.lines)) return false;
  // Every line counted ends with at least one byte, and counting always
  // stops at a line end: no more lines than bytes, and no bytes without one.
  if (static_cast<std::uint64_t>(log.lines) > log.counted || (log.counted > 0 && log.lines == 0)) return false;
  if (f[4].size() != 17 || f[4][8] != '-') return false;
  if (!ParseHex8(std::string_view(f[4]).substr(0, 8), log.headCheck) ||
      !ParseHex8(std::string_view(f[4]).substr(9), log.tailCheck))
    return false;
  if (f[5] == "OPEN") {
    log.openCaller = f[6];
  } else if (f[5] != "NONE" || !f[6].empty()) {
    return false;
  }
  if (f.size() == 7) return true;
  std::uint32_t whole = 0;
  if (!ParseHex8(f[7], whole)) return false;
  log.wholeCheck = whole;
  if (f.size() == 8) return true;
  // The checkpoints, when there are any, are all of the counted part's.
  return ParseFileIdentity(f[8], f[9], log.file) && ParseCheckpoints(f[10], log.checkpoints) &&
         (log.checkpoints.empty() || log.checkpoints.size() == CheckpointsFor(log.counted));
}

}  // namespace

const CallerLogPosition* Positions::Find(const std::string& path) const {
  for (const auto& log : logs)
    if (log.path == path) return &log;
  return nullptr;
}

void Positions::Put(const CallerLogPosition& position) {
  for (auto& log : logs) {
    if (log.path == position.path) {
      log = position;
      return;
    }
  }
  logs.push_back(position);
}

namespace {

void FormatLog(const CallerLogPosition& log, const std::vector<std::uint32_t>& checkpoints, std::string& text) {
  text += EscapedField("LOG") + "," + EscapedField(log.path) + "," + EscapedField(std::to_string(log.counted)) + "," +
          EscapedField(std::to_string(log.lines)) + "," +
          EscapedField(Hex8(log.headCheck) + "-" + Hex8(log.tailCheck)) + "," +
          EscapedField(log.openCaller ? "OPEN" : "NONE") + "," + EscapedField(log.openCaller.value_or(""));
  // An entry read from format 1 and not counted since keeps its form.
  if (log.wholeCheck) {
    text += "," + EscapedField(Hex8(*log.wholeCheck)) + ",";
    text += log.file.known()
                ? EscapedField(std::to_string(log.file.device)) + "," + EscapedField(std::to_string(log.file.inode))
                : std::string("\"\",\"\"");
    text += "," + EscapedField(FormatCheckpoints(checkpoints));
  }
  text += "\r\n";
}

// `lineDone(text)` is told after each line, to take what is made so far.
// False when the checkpoints not held cannot be read again.
template <typename LineDone>
bool Format(const Positions& positions, std::string& text, const LinesReader& readAgain, LineDone lineDone) {
  text += EscapedField("PELTRANO.POS") + "," + EscapedField("3") + "\r\n";
  // The entries keep the order of the file's LOG lines; new ones come last.
  std::size_t next = 0;
  // The entries up to the one of LOG line `line` (read again as `read`),
  // or to the end; false when that line is not the entry's any more.
  auto upTo = [&](std::size_t line, const CallerLogPosition* read) {
    for (; next < positions.logs.size(); ++next) {
      const CallerLogPosition& log = positions.logs[next];
      if (log.checkpointsOfLine == 0) {
        FormatLog(log, log.checkpoints, text);
      } else if (read && log.checkpointsOfLine == line) {
        if (read->counted != log.counted || read->headCheck != log.headCheck || read->tailCheck != log.tailCheck)
          return false;
        FormatLog(log, read->checkpoints, text);
      } else {
        return log.checkpointsOfLine > line;
      }
      lineDone(text);
    }
    return true;
  };
  bool readable = true;
  if (readAgain && std::any_of(positions.logs.begin(), positions.logs.end(),
                               [](const CallerLogPosition& log) { return log.checkpointsOfLine != 0; })) {
    std::size_t logLine = 0;
    readable = readAgain([&](std::string_view line) {
                 auto fields = EscapedFields(line);
                 if (!fields || fields->empty() || (*fields)[0] != "LOG") return true;
                 ++logLine;
                 CallerLogPosition read;
                 if (!ParseLog(*fields, read)) return readable = false;
                 return readable = upTo(logLine, &read);
               }) &&
               readable;
  }
  readable = upTo(0, nullptr) && readable;
  if (next < positions.logs.size()) return false;
  for (const auto& label : positions.conferenceOrder) {
    text += EscapedField("CONF") + "," + EscapedField(label) + "\r\n";
    lineDone(text);
  }
  return readable;
}

}  // namespace

std::string FormatPositions(const Positions& positions) {
  std::string text;
  Format(positions, text, {}, [](std::string&) {});
  return text;
}

bool WritePositions(const Positions& positions, platform::OutputStream& out, const LinesReader& readAgain) {
  constexpr std::size_t kPiece = 1 << 16;
  std::string text;
  bool written = Format(positions, text, readAgain, [&](std::string& made) {
    if (made.size() < kPiece) return;
    (void)out.Write(made.data(), made.size());  // the stream keeps a failure for the commit
    made.clear();
  });
  (void)out.Write(text.data(), text.size());
  return written;
}

bool PositionsReader::Line(std::string_view line) {
  if (!problem_.empty()) return false;
  ++lineNumber_;
  auto fields = EscapedFields(line);
  bool good = fields.has_value();
  if (good && lineNumber_ == 1) {
    const auto& f = *fields;
    good = f.size() == 2 && f[0] == "PELTRANO.POS" && (f[1] == "1" || f[1] == "2" || f[1] == "3");
  } else if (good && (*fields)[0] == "LOG") {
    CallerLogPosition log;
    good = read_.logs.size() < kMaxPositionLogs && ParseLog(*fields, log) && !read_.Find(log.path);
    if (good && onlyOf_ && !log.checkpoints.empty() && log.headCheck != logHead_) {
      log.checkpoints = std::vector<std::uint32_t>();
      log.checkpointsOfLine = read_.logs.size() + 1;
    }
    if (good) read_.logs.push_back(std::move(log));
  } else if (good && (*fields)[0] == "CONF" && fields->size() == 2) {
    good = read_.conferenceOrder.size() < kMaxPositionConferences;
    if (good) read_.conferenceOrder.push_back(std::move((*fields)[1]));
  } else {
    good = false;
  }
  if (!good) problem_ = "line " + std::to_string(lineNumber_) + " is not understood";
  return good;
}

void PositionsReader::LineTooLong() {
  if (problem_.empty())
    problem_ =
        "line " + std::to_string(lineNumber_ + 1) + " is longer than " + std::to_string(kMaxOwnLineBytes) + " bytes";
}

core::Result<Positions> PositionsReader::Finish() {
  if (problem_.empty() && lineNumber_ == 0) problem_ = "the file is empty";
  if (!problem_.empty())
    return core::Failure{.errorNumber = platform::err::kPathFileAccess,
                         .location = core::loc::kPositionsRead,
                         .path = kPositionFileName,
                         .reason = problem_};
  return std::move(read_);
}

core::Result<Positions> ParsePositions(std::string_view text) {
  PositionsReader reader;
  for (std::string_view line : TextLines(text)) {
    if (line.size() > kMaxOwnLineBytes) {
      reader.LineTooLong();
      break;
    }
    if (!reader.Line(line)) break;
  }
  return reader.Finish();
}

}  // namespace store
