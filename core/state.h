#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/text.h"

namespace core {

// One position of UserList: the monitored user's name ("**" when free) and
// the position's three-digit file number.
struct UserEntry {
  std::string name;
  std::string fileNumber;
};

// One entry of UserConf or GlobalConf: a conference label and its message
// count as count text.
struct ConfEntry {
  std::string label;
  std::string count;
};

// The program-wide state. Tables number their entries from 1; element 0 of
// each vector is unused, so `UserList[p]` is position p.
struct ProgramState {
  std::string CommandLine;
  std::string PcbDatPath;
  std::string CallerLogPath;
  bool AltLogLayout = false;
  std::string StartDate;
  int MaxUsers = 0;
  int MaxUserConfs = 0;
  int MaxGlobalConfs = 0;
  bool MenuMode = false;

  std::vector<UserEntry> UserList;
  int UserCount = 0;
  std::vector<ConfEntry> UserConf;
  int UserConfCount = 0;
  std::vector<ConfEntry> GlobalConf;
  int GlobalConfCount = 0;
  std::array<int, 13> MonthDays{};  // 1 to 12

  bool UserFileOpen = false;
  std::string CurrentStatsFile;
  Number LogLineNumber = 0;
  Number ElapsedDays = 0;

  bool FileOpGuard = false;
  bool FileOpFailed = false;

  // Host folder holding PCBOARD.DAT: drive-letter names from PCBoard's
  // files are looked for from here upwards.
  std::string PcbDatFolder;
  // Lines that end the program; the entry point prints them on standard
  // output after the screen is put away.
  std::vector<std::string> EndLines;
};

ProgramState& State();

// Positions UserList can number: MaxUsers, but file numbers have three
// digits, so never more than 999. PELTRANO.DAT keeps the limit as written.
int UserCapacity();

// Back to the state at program start, window library included.
void ResetProgramState();

// Creates UserList, UserConf and GlobalConf at the capacities MaxUsers,
// MaxUserConfs and MaxGlobalConfs, all entries empty, and fills MonthDays.
void CreateTables();

}  // namespace core
