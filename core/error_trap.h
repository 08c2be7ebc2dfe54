#pragma once
#include <string>

namespace core {

// A failure that ends the program: unwinds to the entry point, which writes
// the entry of PELTRANO.ERR and ends with "Program Aborted; ...".
struct FatalError {
  int errorNumber;
  int location;
};

// A normal end of the program (help screen, usage line, a message that
// ends the program, the end of a run, the menu's quit).
struct ProgramEnd {
  int exitStatus;
};

namespace exit_status {
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
}  // namespace exit_status

// The error trap: inside a tolerant file operation (FileOpGuard set) the
// failure is only recorded in FileOpFailed and the caller goes on with the
// next step; anywhere else it is fatal.
void RaiseError(int errorNumber, int location);

[[noreturn]] void EndProgram(int exitStatus);

// Writes a line that ends the program at the cursor, in the console's
// colours, and keeps it for standard output.
void ShowEndLine(const std::string& text);

// Raises the interruption when a signal is pending.
void CheckInterrupt();

// The tolerant-operation protocol, steps 1 and 3-4: Begin clears
// FileOpFailed and sets FileOpGuard; End clears the guard and returns
// whether the operation failed (clearing FileOpFailed).
void BeginTolerant();
bool EndTolerantFailed();

// Appends the three-line entry to PELTRANO.ERR (or standard error when the
// log cannot be written) and shows "Program Aborted; See PELTRANO.ERR for
// details.". Called by the entry point.
void ReportFatalError(const FatalError& error);

int ExitStatusFor(const FatalError& error);

}  // namespace core
