#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The menu's shell screen says "Type EXIT and press <Return> to go back.",
// and a DOS command interpreter took EXIT in any letter case. A Unix shell
// knows only `exit`, so the shell is started with EXIT defined as `exit`:
//
// - for bash, as an exported function in the environment (bash imports
//   `BASH_FUNC_EXIT%%`), which leaves ~/.bashrc and every option alone;
// - for a POSIX sh (dash, bash as sh, ksh), in the start file that ENV
//   names, which defines it, gives ENV back its old value and reads the
//   file that value names, so the sysop's own start file still works.
//   bash started as bash reads no ENV, and keeps the sysop's own.

inline constexpr const char* kExitFunctionVariable = "BASH_FUNC_EXIT%%";
inline constexpr const char* kExitFunctionBody = "() { exit \"$@\"; }";

// Whether the shell `program` (COMSPEC's value) is given the start file:
// every shell but one named bash.
bool GetsStartFile(const std::string& program);

// The start file's text for a shell whose ENV was `userEnv` (none: unset).
std::string ShellStartFileText(const std::optional<std::string>& userEnv);

// The environment the shell runs with: `environment` ("NAME=value"), with
// the function added unless it is defined there already, and ENV set to
// `startFile` when there is one.
std::vector<std::string> ShellEnvironment(const std::vector<std::string>& environment,
                                          const std::optional<std::string>& startFile);

}  // namespace platform
