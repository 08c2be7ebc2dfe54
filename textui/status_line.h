#pragma once
#include <string>

namespace textui {

// The status line: row 23, columns 2 to 79.
constexpr int kStatusLineRow = 23;

// The status line blanked in 15 on 1; that colour stays set.
void ClearStatusLine();
// ClearStatusLine, then the three fields of the menu's status line at their
// places: the PCBOARD.DAT path, the caller log and the number of positions.
void ShowStatusInfo(const std::string& pcbDatPath, const std::string& callerLogPath, int positions);

}  // namespace textui
