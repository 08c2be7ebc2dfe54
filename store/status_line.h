#pragma once

namespace store {

// Row 23, columns 2 to 79, in 15 on 1; that colour stays set.
void ClearStatusLine();
// ClearStatusLine, then PcbDatPath, CallerLogPath and UserCount.
void ShowStatusInfo();

}  // namespace store
