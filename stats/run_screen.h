#pragma once
#include <string>

#include "core/text.h"

namespace stats {

// The run screen: the blue background, the growing run window with its
// title and the three texts (PcbDatPath, CallerLogPath, the period).
void DrawRunScreen();

// The status line of the scan: "Reading line number", " User ", " User file".
void ShowScanStatusLine();

// The line counter at row 23, column 21, in the console's current colours.
void ShowLineNumber(core::Number lineNumber);

// The caller's name at row 23, column 35, over 24 blanks.
void ShowCallerName(const std::string& name);

}  // namespace stats
