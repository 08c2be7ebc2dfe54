#include "store/status_line.h"

#include <string>

#include "core/state.h"
#include "core/text.h"
#include "platform/host.h"
#include "textui/status_row.h"

namespace store {
namespace {

constexpr int kRow = textui::kStatusRow;

struct StatusField {
  int column;
  std::string (*value)();
};

// ShowStatusInfo's fixed places, left to right.
const StatusField kStatusFields[] = {
    {2, [] { return core::State().PcbDatPath; }},
    {40, [] { return core::State().CallerLogPath; }},
    {70, [] { return core::PrintedNumber(core::State().UserCount); }},
};

}  // namespace

void ClearStatusLine() {
  platform::Console& console = platform::TheHost().console();
  console.SetColors(15, 1);
  console.Locate(kRow, 2);
  console.Write(std::string(78, ' '));
}

void ShowStatusInfo() {
  ClearStatusLine();
  platform::Console& console = platform::TheHost().console();
  for (const StatusField& field : kStatusFields) {
    console.Locate(kRow, field.column);
    console.WriteLine("| " + field.value());
  }
}

}  // namespace store
