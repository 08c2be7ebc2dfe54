#include "store/start_date_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/error_trap.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/state.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace store {
namespace {

constexpr const char* kFileName = "PELTRANO.DAT";
constexpr int kSubscriptOutOfRange = 9;
constexpr int kLargestLimit = 32767;

int WithDefault(int limit, int fallback) { return limit == 0 ? fallback : limit; }

}  // namespace

int LimitValue(const std::string& item, int location) {
  // Like BASIC's VAL: leading blanks, then as much of a decimal number as
  // there is; no number at all is 0.
  std::string text = item.substr(std::min(item.find_first_not_of(' '), item.size()));
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) value = 0;
  value = std::nearbyint(value);
  if (value > kLargestLimit) core::RaiseError(platform::err::kOverflow, location);
  if (value < 0) core::RaiseError(kSubscriptOutOfRange, core::loc::kTableLimits);
  return static_cast<int>(value);
}

void LoadOrCreateStartDateFile() {
  core::ProgramState& s = core::State();
  core::BeginTolerant();
  core::InputFile file;
  file.Open(kFileName, core::loc::kDatRead);
  if (core::EndTolerantFailed()) {
    s.StartDate = platform::TheHost().clock().Today();
    s.MaxUsers = s.MaxUserConfs = s.MaxGlobalConfs = 0;
    WriteStartDateFile(core::loc::kDatCreate);
  } else {
    std::string item;
    file.ReadItem(s.StartDate, core::loc::kDatRead);
    file.ReadItem(item, core::loc::kDatRead);
    s.MaxUsers = LimitValue(item, core::loc::kDatRead);
    file.ReadItem(item, core::loc::kDatRead);
    s.MaxUserConfs = LimitValue(item, core::loc::kDatRead);
    file.ReadItem(item, core::loc::kDatRead);
    s.MaxGlobalConfs = LimitValue(item, core::loc::kDatRead);
    file.Close();
  }
  s.MaxUsers = WithDefault(s.MaxUsers, kDefaultMaxUsers);
  s.MaxUserConfs = WithDefault(s.MaxUserConfs, kDefaultMaxUserConfs);
  s.MaxGlobalConfs = WithDefault(s.MaxGlobalConfs, kDefaultMaxGlobalConfs);
}

void WriteStartDateFile(int location) {
  const core::ProgramState& s = core::State();
  core::OutputFile file;
  file.Create(kFileName, location);
  file.WriteLine(s.StartDate);
  file.WriteLine(core::PrintedNumber(s.MaxUsers));
  file.WriteLine(core::PrintedNumber(s.MaxUserConfs));
  file.WriteLine(core::PrintedNumber(s.MaxGlobalConfs));
  file.Close();
}

}  // namespace store
