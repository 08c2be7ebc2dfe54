#include "store/pair_file.h"

#include <algorithm>

#include "core/status.h"

namespace store {

bool FitsQuotedField(const std::string& text) { return text.find('"') == std::string::npos; }

// One pass over the text, which every saved field takes.
bool QuotedAsItIs(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '"' || c == '\r' || c == '\n'; });
}

namespace {

constexpr std::size_t kMaxField = platform::SequentialInput::kMaxLength;
constexpr char kCtrlZ = 26;

bool ReadsBackUnquoted(const std::string& text) {
  return !text.empty() && text.find(',') == std::string::npos && text.front() != ' ' && text.front() != '"' &&
         text.front() != kCtrlZ;
}

}  // namespace

std::string StoredText(const std::string& text) {
  std::string stored = text.substr(0, kMaxField);
  std::replace(stored.begin(), stored.end(), '\r', ' ');
  std::replace(stored.begin(), stored.end(), '\n', ' ');
  if (!FitsQuotedField(stored) && !ReadsBackUnquoted(stored)) std::replace(stored.begin(), stored.end(), '"', '\'');
  return stored;
}

std::string FieldText(const std::string& text) {
  std::string stored = StoredText(text);
  if (FitsQuotedField(stored)) return '"' + stored + '"';
  return stored;
}

core::Status ReadPair(core::InputFile& file, Pair& pair, int location) {
  Pair read;
  if (core::Status result = file.ReadItem(read.first, location); result.failed()) return result;
  if (!file.ItemEndedLine()) {
    if (core::Status result = file.ReadItem(read.second, location); result.failed()) return result;
    if (!file.ItemEndedLine()) file.SkipRestOfLine();
  }
  pair = std::move(read);
  return {};
}

core::Result<PairFileContent> ReadPairFile(platform::FileSystem& files, const std::string& dosName, int location,
                                           int openLocation, int capacity, bool keepBeyond) {
  PairFileContent content;
  core::InputFile file;
  core::Status opened = file.OpenOwnFile(files, dosName, openLocation);
  if (core::IsMissing(opened)) {
    content.missing = true;
    return content;
  }
  if (opened.failed()) return opened;
  while (!file.AtEnd() && static_cast<int>(content.entries.size()) < capacity) {
    Pair pair;
    if (core::Status read = ReadPair(file, pair, location); read.failed()) return read;
    content.entries.push_back(std::move(pair));
  }
  if (!file.AtEnd()) {
    std::size_t bytes = 0;
    core::Status read = keepBeyond ? file.ReadRest(content.beyond, content.beyondCount, location, kMaxBeyondBytes)
                                   : file.CountRest(content.beyondCount, bytes, location, kMaxBeyondBytes);
    if (read.failed()) return read;
    if (keepBeyond) bytes = content.beyond.size();
    if (bytes > kMaxBeyondBytes) {
      const std::string reason = "more than 3 MiB beyond the " + std::to_string(capacity) + " entries it is read for";
      return core::Failure{platform::err::kPathFileAccess, location,
                           dosName + " holds " + reason +
                               ": it is left as it is, and nothing was changed. Remove what is beyond them, "
                               "or raise the limit in PELTRANO.DAT.",
                           dosName, reason};
    }
  }
  file.Close();
  return content;
}

std::string BeyondLimitNote(const std::string& fileName, int entries, int capacity, int datLine) {
  return "Peltrano: " + fileName + " holds " + std::to_string(entries) + " entries, more than the limit of " +
         std::to_string(capacity) + " set on line " + std::to_string(datLine) + " of PELTRANO.DAT; the " +
         std::to_string(entries - capacity) +
         " beyond it are kept in the file unchanged but not used (raise the limit to use them).";
}

std::string PairLine(const std::string& first, const std::string& second) {
  std::string line;
  AppendPairLine(line, first, second);
  return line;
}

namespace {

void AppendField(std::string& lines, std::string_view text) {
  // Most fields are stored as they are, quoted: no double quote, no line
  // end, not too long.
  if (text.size() > kMaxField || !QuotedAsItIs(text)) {
    lines += FieldText(std::string(text));
    return;
  }
  const std::size_t at = lines.size();
  lines.resize(at + text.size() + 2);
  char* field = lines.data() + at;
  field[0] = '"';
  text.copy(field + 1, text.size());
  field[text.size() + 1] = '"';
}

}  // namespace

void AppendPairLine(std::string& lines, std::string_view first, std::string_view second) {
  AppendField(lines, first);
  lines += ',';
  AppendField(lines, second);
  lines += "\r\n";
}

}  // namespace store
