#include "store/pair_file.h"

#include <algorithm>

namespace store {

bool FitsQuotedField(const std::string& text) { return text.find('"') == std::string::npos; }

std::string FieldText(const std::string& text) {
  if (FitsQuotedField(text)) return '"' + text + '"';
  bool readsBackUnquoted = text.find_first_of(",\r\n") == std::string::npos &&
                           text.front() != ' ' && text.front() != '"';
  if (readsBackUnquoted) return text;
  std::string mended = text;
  std::replace(mended.begin(), mended.end(), '"', '\'');
  return '"' + mended + '"';
}

core::FileResult ReadPair(core::InputFile& file, Pair& pair, int location) {
  Pair read;
  if (core::FileResult result = file.ReadItem(read.first, location); result.failed()) return result;
  if (!file.ItemEndedLine()) {
    if (core::FileResult result = file.ReadItem(read.second, location); result.failed()) return result;
    if (!file.ItemEndedLine()) file.SkipRestOfLine();
  }
  pair = std::move(read);
  return core::kFileOk;
}

PairFileContent ReadPairFile(const std::string& dosName, int location, int capacity) {
  PairFileContent content;
  core::InputFile file;
  content.opened = file.Open(dosName, location);
  if (content.opened.failed()) return content;
  while (!file.AtEnd() && static_cast<int>(content.entries.size()) < capacity) {
    Pair pair;
    content.read = ReadPair(file, pair, location);
    if (content.read.failed()) break;
    content.entries.push_back(std::move(pair));
  }
  file.Close();
  return content;
}

std::string PairLine(const std::string& first, const std::string& second) {
  std::string line;
  AppendPairLine(line, first, second);
  return line;
}

namespace {

void AppendField(std::string& lines, std::string_view text) {
  if (text.find('"') != std::string_view::npos) {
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

core::FileResult WritePairFile(core::OutputFile& file, const std::string& dosName, int location,
                               const std::string& lines) {
  if (core::FileResult result = file.Create(dosName, location); result.failed()) return result;
  if (lines.empty()) return core::kFileOk;
  return file.Write(lines);
}

}  // namespace store
