#pragma once
#include <string>

#include "platform/console.h"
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

}  // namespace textui
