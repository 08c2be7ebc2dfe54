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
  return FieldText(first) + "," + FieldText(second) + "\r\n";
}

core::FileResult WritePairFile(core::OutputFile& file, const std::string& dosName, int location,
                               const std::string& lines) {
  if (core::FileResult result = file.Create(dosName, location); result.failed()) return result;
  if (lines.empty()) return core::kFileOk;
  return file.Write(lines);
}

}  // namespace store
