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

bool ReadPair(core::InputFile& file, Pair& pair, int location) {
  Pair read;
  if (!file.ReadItem(read.first, location)) return false;
  if (!file.ItemEndedLine()) {
    if (!file.ReadItem(read.second, location)) return false;
    if (!file.ItemEndedLine()) file.SkipRestOfLine();
  }
  pair = std::move(read);
  return true;
}

void WritePair(core::OutputFile& file, const std::string& first, const std::string& second) {
  file.WriteLine(FieldText(first) + "," + FieldText(second));
}

}  // namespace store
