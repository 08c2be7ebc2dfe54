#include "textui/status_line.h"

#include "core/text.h"
#include "platform/console.h"
#include "textui/attributes.h"

namespace textui {

void ClearStatusLine(platform::Console& console) {
  UseColours(console, Attr::kStatus);
  console.Locate(kStatusRow, kStatusFirstColumn);
  console.Write(std::string(kStatusWidth, ' '));
}

void ShowStatusInfo(platform::Console& console, const std::string& pcbDatPath, const std::string& callerLogPath,
                    int positions) {
  struct StatusField {
    int column;
    std::string value;
  };
  // ShowStatusInfo's fixed places, left to right.
  const StatusField fields[] = {
      {2, pcbDatPath},
      {40, callerLogPath},
      {70, core::PrintedNumber(positions)},
  };
  ClearStatusLine(console);
  for (const StatusField& field : fields) {
    console.Locate(kStatusRow, field.column);
    UseColours(console, Attr::kStatus);
    console.WriteLine("| " + field.value);
  }
}

void StatusLineWriter::Write(std::string_view text) {
  console_.Locate(kStatusRow, column_);
  UseColours(console_, colours_);
  console_.Write(text);
  column_ += static_cast<int>(text.size());
}

void StatusLineWriter::WriteLine(std::string_view text) {
  Write(text);
  console_.LineEnd();
}

}  // namespace textui
