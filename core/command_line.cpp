#include "core/command_line.h"

#include <string_view>

#include "platform/ascii_case.h"

namespace core {
namespace {

using platform::SameIgnoringAsciiCase;
using platform::UpperAscii;

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// "/M", "/M/S", "/s/m": one-letter DOS switches, each after its own slash.
bool SetJoinedSwitches(std::string_view argument, CommandLineOptions& options) {
  if (argument.size() < 2 || argument.size() % 2 != 0) return false;
  CommandLineOptions set = options;
  for (std::size_t i = 0; i < argument.size(); i += 2) {
    if (argument[i] != '/') return false;
    switch (UpperAscii(argument[i + 1])) {
      case 'H': set.help = true; break;
      case 'M': set.menu = true; break;
      case 'S': set.reset = true; break;
      case 'I': set.incremental = true; break;
      case 'E': set.eraseHistory = true; break;
      default: return false;
    }
  }
  options = set;
  return true;
}

struct LongOption {
  std::string_view name;
  std::optional<std::string> CommandLineOptions::*value;
  bool namesFile = true;  // an export's file, "-" for standard output
};

constexpr LongOption kValueOptions[] = {
    {"--json", &CommandLineOptions::jsonPath},      {"--csv", &CommandLineOptions::csvPath},
    {"--html", &CommandLineOptions::htmlPath},      {"--csv-history", &CommandLineOptions::csvHistoryPath},
    {"--title", &CommandLineOptions::title, false},
};

// "-x", "--long", "/X", "/XYZ": what a mistyped switch looks like, as
// against a stray word or path ("/srv/bbs/CALLER").
bool LooksLikeSwitch(std::string_view argument) {
  if (argument.size() < 2) return false;
  if (argument[0] == '-') return true;
  if (argument[0] != '/') return false;
  for (char c : argument.substr(1))
    if (c != '/' && (UpperAscii(c) < 'A' || UpperAscii(c) > 'Z')) return false;
  return argument.size() <= 6;
}

std::string Quoted(std::string_view argument) { return "'" + std::string(argument) + "'"; }

// "D=/srv/bbs/d": one letter, "=", a folder. Empty when the value is none.
std::optional<DriveOption> DriveOf(std::string_view value) {
  if (value.size() < 3 || value[1] != '=') return std::nullopt;
  char letter = UpperAscii(value[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return DriveOption{letter, std::string(value.substr(2))};
}

// What counting is, that --report-only does none of.
struct CountingSwitch {
  const char* name;
  bool CommandLineOptions::*set;
};
constexpr CountingSwitch kCountingSwitches[] = {
    {"/S", &CommandLineOptions::reset},
    {"/E", &CommandLineOptions::eraseHistory},
    {"/I", &CommandLineOptions::incremental},
    {"/M", &CommandLineOptions::menu},
};

std::optional<Refusal> ReportOnlyRefusal(const CommandLineOptions& options) {
  if (!options.reportOnly) return std::nullopt;
  for (const CountingSwitch& counting : kCountingSwitches)
    if (options.*counting.set)
      return Refusal{std::string("--report-only cannot be used with ") + counting.name +
                     ": it writes the report from the stored counts and changes nothing else"};
  if (options.strict) return Refusal{"--strict cannot be used with --report-only, which counts nothing"};
  return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  CommandLineOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The value of an option may be the next argument: "-C DIR", "--json FILE".
    auto nextValue = [&](std::optional<std::string>& target, std::string_view name) {
      if (i + 1 >= arguments.size()) {
        parsed.refusal = Refusal{std::string(name) + " needs a value"};
        return false;
      }
      target = arguments[++i];
      return true;
    };

    if (StartsIgnoringCase(argument, "/F=")) {
      if (!options.pcbDatPath) options.pcbDatPath = argument.substr(3);
      continue;
    }
    if (SameIgnoringAsciiCase(argument, "/HELP")) {
      options.help = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      options.gnuHelp = true;
      continue;
    }
    if (argument == "--version" || argument == "-V") {
      options.version = true;
      continue;
    }
    if (argument == "-C") {
      if (!nextValue(options.directory, "-C")) return parsed;
      continue;
    }
    if (argument.size() > 2 && argument.compare(0, 2, "-C") == 0) {
      options.directory = argument.substr(2);
      continue;
    }
    if (argument == "--report-only") {
      options.reportOnly = true;
      continue;
    }
    if (argument == "--strict") {
      options.strict = true;
      continue;
    }
    if (argument == "--drive" || argument.starts_with("--drive=")) {
      std::optional<std::string> value;
      if (argument == "--drive") {
        if (!nextValue(value, "--drive")) return parsed;
      } else {
        value = argument.substr(8);
      }
      std::optional<DriveOption> drive = DriveOf(*value);
      if (!drive) {
        parsed.refusal =
            Refusal{"--drive " + Quoted(*value) + " is not LETTER=FOLDER (for instance --drive=D=/srv/bbs/d)"};
        return parsed;
      }
      for (const DriveOption& given : options.drives)
        if (given.letter == drive->letter) {
          parsed.refusal = Refusal{std::string("--drive gives drive ") + drive->letter + ": twice"};
          return parsed;
        }
      options.drives.push_back(std::move(*drive));
      continue;
    }
    bool matched = false;
    for (const LongOption& option : kValueOptions) {
      bool joined = argument.size() > option.name.size() && argument.compare(0, option.name.size(), option.name) == 0 &&
                    argument[option.name.size()] == '=';
      if (argument != option.name && !joined) continue;
      // One file per export, one title: a second would be dropped without a word.
      if (options.*option.value) {
        parsed.refusal = Refusal{std::string(option.name) + " is given twice"};
        return parsed;
      }
      if (joined)
        options.*option.value = argument.substr(option.name.size() + 1);
      else if (!nextValue(options.*option.value, option.name))
        return parsed;
      matched = true;
      break;
    }
    if (matched) continue;
    if (SetJoinedSwitches(argument, options)) continue;

    parsed.refusal =
        Refusal{(LooksLikeSwitch(argument) ? "unknown switch " : "unexpected argument ") + Quoted(argument)};
    return parsed;
  }
  for (const LongOption& option : kValueOptions) {
    const auto& value = options.*option.value;
    if (value && value->empty()) {
      parsed.refusal = Refusal{std::string(option.name) + (option.namesFile ? " needs a file name" : " needs a text")};
      return parsed;
    }
  }
  // An empty /F= names no file: a slip of the command line, not a
  // PCBOARD.DAT that cannot be opened.
  if (options.pcbDatPath && options.pcbDatPath->empty() && !options.help && !options.gnuHelp) {
    parsed.refusal = Refusal{"/F= needs the path of PCBOARD.DAT"};
    return parsed;
  }
  if (options.directory && options.directory->empty()) {
    parsed.refusal = Refusal{"-C needs a folder"};
    return parsed;
  }
  parsed.refusal = ReportOnlyRefusal(options);
  if (parsed.refusal) return parsed;
  // "-" is standard output: it can hold one export, and with /M it is the
  // menu's screen.
  int toStandardOutput = 0;
  for (const LongOption& option : kValueOptions) {
    if (!option.namesFile || options.*option.value != "-") continue;
    if (++toStandardOutput > 1) {
      parsed.refusal = Refusal{"only one export can go to standard output ('-')"};
      return parsed;
    }
    if (options.menu) {
      parsed.refusal = Refusal{std::string(option.name) + "=- cannot be used with /M: standard output shows the menu"};
      return parsed;
    }
  }
  return parsed;
}

}  // namespace core
