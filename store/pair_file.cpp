#include "store/pair_file.h"

#include <algorithm>

namespace store {

bool FitsQuotedField(const std::string& text) { return text.find('"') == std::string::npos; }

namespace {

constexpr std::size_t kMaxField = platform::SequentialInput::kMaxLength;
constexpr char kCtrlZ = 26;

bool ReadsBackUnquoted(const std::string& text) {
  return !text.empty() && text.find(',') == std::string::npos && text.front() != ' ' &&
         text.front() != '"' && text.front() != kCtrlZ;
}

}  // namespace

std::string StoredText(const std::string& text) {
  std::string stored = text.substr(0, kMaxField);
  std::replace(stored.begin(), stored.end(), '\r', ' ');
  std::replace(stored.begin(), stored.end(), '\n', ' ');
  if (!FitsQuotedField(stored) && !ReadsBackUnquoted(stored))
    std::replace(stored.begin(), stored.end(), '"', '\'');
  return stored;
}

std::string FieldText(const std::string& text) {
  std::string stored = StoredText(text);
  if (FitsQuotedField(stored)) return '"' + stored + '"';
  return stored;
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
