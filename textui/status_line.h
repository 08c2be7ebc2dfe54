#pragma once
#include <string>
#include <string_view>

#include "platform/console.h"
#include "textui/attributes.h"
#include "textui/status_row.h"

namespace textui {

// The status line: row kStatusRow, columns kStatusFirstColumn (2) to
// kStatusLastColumn (79).

// The status line blanked in 15 on 1; that colour stays set.
void ClearStatusLine(platform::Console& console);
// ClearStatusLine, then the three fields of the menu's status line at their
// places: the PCBOARD.DAT path, the caller log and the number of positions.
void ShowStatusInfo(platform::Console& console, const std::string& pcbDatPath, const std::string& callerLogPath,
                    int positions);

// The steps of a progress on the status line, each written right after the
// one before it ("Reading Peltrano.Lst file .." and then "Done!"), in the
// colours the progress shows in. The writer keeps its own place: whatever
// is drawn elsewhere between two steps, the next step goes on where the
// last one ended.
class StatusLineWriter {
 public:
  StatusLineWriter(platform::Console& console, int column, Colours colours)
      : console_(console), column_(column), colours_(colours) {}

  // The text at the writer's place; the place moves on past it.
  void Write(std::string_view text);
  // The same, then a line end (the console's cursor to the start of the
  // row below), as the progress's last step.
  void WriteLine(std::string_view text);
  // Where the next step goes.
  int Column() const { return column_; }

 private:
  platform::Console& console_;
  int column_;
  Colours colours_;
};

}  // namespace textui
