#include "store/position_file.h"

#include <charconv>
#include <cstdio>

#include "store/escaped_fields.h"

namespace store {
namespace {

std::string Hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& value, int base = 10) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return failure == std::errc() && end == text.data() + text.size();
}

bool ParseLog(const std::vector<std::string>& f, CallerLogPosition& log) {
  if ((f.size() != 7 && f.size() != 8) || f[1].empty()) return false;
  log.path = f[1];
  if (!ParseNumber(f[2], log.counted) || !ParseNumber(f[3], log.lines)) return false;
  // Every line counted ends with at least one byte, and counting always
  // stops at a line end: no more lines than bytes, and no bytes without one.
  if (static_cast<std::uint64_t>(log.lines) > log.counted || (log.counted > 0 && log.lines == 0)) return false;
  if (f[4].size() != 17 || f[4][8] != '-') return false;
  if (!ParseNumber(f[4].substr(0, 8), log.headCheck, 16) || !ParseNumber(f[4].substr(9), log.tailCheck, 16))
    return false;
  if (f[5] == "OPEN") {
    log.openCaller = f[6];
  } else if (f[5] != "NONE" || !f[6].empty()) {
    return false;
  }
  if (f.size() == 7) return true;  // as format 1 wrote it
  std::uint32_t whole = 0;
  if (f[7].size() != 8 || !ParseNumber(f[7], whole, 16)) return false;
  log.wholeCheck = whole;
  return true;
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

std::string FormatPositions(const Positions& positions) {
  std::string text = EscapedField("PELTRANO.POS") + "," + EscapedField("2") + "\r\n";
  for (const auto& log : positions.logs) {
    text += EscapedField("LOG") + "," + EscapedField(log.path) + "," + EscapedField(std::to_string(log.counted)) + "," +
            EscapedField(std::to_string(log.lines)) + "," + EscapedField(Hex8(log.headCheck) + "-" + Hex8(log.tailCheck)) + "," +
            EscapedField(log.openCaller ? "OPEN" : "NONE") + "," + EscapedField(log.openCaller.value_or("")) +
            (log.wholeCheck ? "," + EscapedField(Hex8(*log.wholeCheck)) : std::string()) + "\r\n";
  }
  for (const auto& label : positions.conferenceOrder) text += EscapedField("CONF") + "," + EscapedField(label) + "\r\n";
  return text;
}

bool ParsePositions(std::string_view text, Positions& positions, std::string& problem) {
  Positions read;
  int lineNumber = 0;
  for (std::string_view line : TextLines(text)) {
    ++lineNumber;
    auto fields = EscapedFields(line);
    bool good = fields.has_value();
    if (good && lineNumber == 1) {
      good = fields->size() == 2 && (*fields)[0] == "PELTRANO.POS" && ((*fields)[1] == "1" || (*fields)[1] == "2");
    } else if (good && (*fields)[0] == "LOG") {
      CallerLogPosition log;
      good = ParseLog(*fields, log) && !read.Find(log.path);
      if (good) read.logs.push_back(std::move(log));
    } else if (good && (*fields)[0] == "CONF" && fields->size() == 2) {
      read.conferenceOrder.push_back((*fields)[1]);
    } else {
      good = false;
    }
    if (!good) {
      problem = "line " + std::to_string(lineNumber) + " is not understood";
      return false;
    }
  }
  if (lineNumber == 0) {
    problem = "the file is empty";
    return false;
  }
  positions = std::move(read);
  return true;
}

}  // namespace store
