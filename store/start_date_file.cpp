#include "store/start_date_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/files.h"
#include "core/locations.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace store {
namespace {

constexpr const char* kFileName = kStartDateFileName;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kLargestLimit = 32767;

int WithDefault(int limit, int fallback) { return limit == 0 ? fallback : limit; }

// The number at the start of `text`: an optional sign, digits with an
// optional fraction, an optional exponent (E or D). Nothing else counts
// ("0x10" is 0, "inf" is 0); no digits at all is 0.
double NumberPrefix(const std::string& text) {
  std::string number;
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++];
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  std::size_t mantissaDigits = digits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return 0;
  if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string mantissa = number;
    std::size_t mark = i++;
    number += 'E';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    if (digits() == 0) {
      number = mantissa;
      i = mark;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

bool IsStartDate(const std::string& text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  for (int at : {0, 1, 3, 4, 6, 7, 8, 9})
    if (text[static_cast<std::size_t>(at)] < '0' || text[static_cast<std::size_t>(at)] > '9') return false;
  int month = std::stoi(text.substr(0, 2)), day = std::stoi(text.substr(3, 2)), year = std::stoi(text.substr(6, 4));
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

core::Result<int> LimitValue(const std::string& item, int location) {
  std::string text = item.substr(std::min(item.find_first_not_of(' '), item.size()));
  double value = std::nearbyint(NumberPrefix(text));
  if (!(value <= kLargestLimit)) return core::Failure{platform::err::kOverflow, location};
  if (value < 0) return core::Failure{kSubscriptOutOfRange, core::loc::kTableLimits};
  return static_cast<int>(value);
}

namespace {

// The four items of PELTRANO.DAT, read in their order.
core::Status ReadStartDateFile(core::InputFile& file, StartDateFile& dat) {
  if (core::Status read = file.ReadItem(dat.startDate, core::loc::kDatRead); read.failed()) return read;
  for (int* limit : {&dat.maxUsers, &dat.maxUserConferences, &dat.maxTotalConferences}) {
    std::string item;
    if (core::Status read = file.ReadItem(item, core::loc::kDatRead); read.failed()) return read;
    core::Result<int> value = LimitValue(item, core::loc::kDatRead);
    if (!value.ok()) return value.status();
    *limit = *value;
  }
  return {};
}

}  // namespace

core::Result<StartDateFile> LoadOrCreateStartDateFile(FolderChange& change, platform::Clock& clock) {
  StartDateFile dat;
  core::InputFile file;
  core::Status opened = file.OpenOwnFile(change.files(), kFileName, core::loc::kDatOpen);
  // Only a file that does not exist is created: one that cannot be read
  // would otherwise be replaced by today's date and the default limits.
  if (opened.failed() && !core::IsMissing(opened)) return opened;
  if (opened.failed()) {
    dat.startDate = clock.Today();
    WriteStartDateFile(dat, change, core::loc::kDatCreate);
  } else {
    if (core::Status read = ReadStartDateFile(file, dat); !read.ok()) return read;
    file.Close();
  }
  dat.maxUsers = WithDefault(dat.maxUsers, kDefaultMaxUsers);
  dat.maxUserConferences = WithDefault(dat.maxUserConferences, kDefaultMaxUserConferences);
  dat.maxTotalConferences = WithDefault(dat.maxTotalConferences, kDefaultMaxTotalConferences);
  return dat;
}

void WriteStartDateFile(const StartDateFile& dat, FolderChange& change, int location) {
  std::string text = dat.startDate + "\r\n";
  for (int limit : {dat.maxUsers, dat.maxUserConferences, dat.maxTotalConferences})
    text += core::PrintedNumber(limit) + "\r\n";
  change.Write(HostNameOf(change.files(), kFileName), std::move(text), location);
}

}  // namespace store
