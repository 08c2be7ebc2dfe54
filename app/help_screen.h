#pragma once

namespace app {

inline constexpr const char* kUsageLine = "USAGE:  PELTRANO /F=d:\\path\\PCBOARD.DAT [/M /Help /S]";

// The help screen, one text per line.
inline constexpr const char* kHelpScreen[] = {
    "",
    "Peltrano v1.0 Quick Help",
    "------------------------",
    "",
    kUsageLine,
    "",
    "/F = Full drive, path and name of PCBoard.Dat file",
    "/M = Go to command menu, otherwise go ahead and produce stats",
    "/H = Display this Help Screen",
    "/S = Set Start date and erase any existing user and global stat files",
    "",
    "",
};

}  // namespace app
