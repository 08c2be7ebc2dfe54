#include "platform/shell_exit_word.h"

namespace platform {
namespace {

// `text` in single quotes, for the shell.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool Names(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

}  // namespace

bool GetsStartFile(const std::string& program) { return program.substr(program.find_last_of('/') + 1) != "bash"; }

std::string ShellStartFileText(const std::optional<std::string>& userEnv) {
  std::string text = "EXIT() { exit \"$@\"; }\n";
  if (!userEnv) return text + "unset ENV\n";
  // The shell expands ENV's value before it reads the file it names
  // (ENV=$HOME/.shrc); eval in double quotes expands it the same way.
  return text + "ENV=" + Quoted(*userEnv) +
         "\n"
         "export ENV\n"
         "eval \"peltrano_user_env=\\\"$ENV\\\"\"\n"
         "if [ -n \"$peltrano_user_env\" ] && [ -r \"$peltrano_user_env\" ]; then . \"$peltrano_user_env\"; fi\n"
         "unset peltrano_user_env\n";
}

std::vector<std::string> ShellEnvironment(const std::vector<std::string>& environment,
                                          const std::optional<std::string>& startFile) {
  std::vector<std::string> result;
  bool hasFunction = false;
  for (const std::string& entry : environment) {
    if (startFile && Names(entry, "ENV")) continue;
    hasFunction = hasFunction || Names(entry, kExitFunctionVariable);
    result.push_back(entry);
  }
  if (!hasFunction) result.push_back(std::string(kExitFunctionVariable) + "=" + kExitFunctionBody);
  if (startFile) result.push_back("ENV=" + *startFile);
  return result;
}

}  // namespace platform
