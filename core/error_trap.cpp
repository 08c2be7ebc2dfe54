#include "core/error_trap.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/host_path.h"
#include "core/locations.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace core {

namespace {

std::string EntryText(platform::Clock& clock, const Failure& error, const ErrorContext& context) {
  std::string entry(59, '*');
  entry += "\r\nPeltrano Error" + PrintedNumber(error.errorNumber) + "at Program Line" + PrintedNumber(error.location) +
           "on " + clock.Today() + " at " + clock.TimeOfDay() + "\r\nChoked at line" +
           PrintedNumber(error.logLine.value_or(0)) + "in " + context.callerLogPath + "\r\n";
  return entry;
}

// Appends the entry; when the log cannot be written, the reason for the
// note on standard error instead (empty for an ordinary failure), and the
// error number.
bool AppendToErrorLog(platform::FileSystem& files, const std::string& entry, std::string& refusal, int& errorNumber) {
  // The log has a name of its own: an existing peltrano.err in any case.
  std::string path = kErrorLogFile;
  std::vector<std::string> names;
  if (files.ReadFolder("", names) != platform::err::kNone) names.clear();
  for (const std::string& name : names)
    if (UpperCase(name) == path) path = name;
  std::unique_ptr<platform::OutputStream> stream;
  if ((errorNumber = files.OpenAppend(path, stream)) != platform::err::kNone) {
    // The platform appends only to a regular file, never through a link of
    // either kind.
    platform::FileKind kind = platform::FileKind::kMissing;
    files.Inspect(path, kind);
    if (platform::OwnFileFault fault = files.OwnFileFaultAt(path); fault != platform::OwnFileFault::kNone)
      refusal = path + " " + OwnFileFaultReason(fault);
    else if (kind == platform::FileKind::kDirectory || kind == platform::FileKind::kOther)
      refusal = path + " is not a regular file";
    return false;
  }
  if ((errorNumber = stream->Write(entry.data(), entry.size())) != platform::err::kNone) {
    stream->Commit();
    return false;
  }
  return (errorNumber = stream->Commit()) == platform::err::kNone;
}

constexpr const char* kErrorLogUnwritten =
    "Program Aborted; PELTRANO.ERR could not be written: its entry is on standard error, above.";

// The file and the reason; a signal names the data folder it left as it was.
std::string HostLine(platform::FileSystem& files, const Failure& error) {
  if (IsInterruption(error))
    return "peltrano: " + HostPathForMessage(files, error.path) + ": ended by signal " +
           std::to_string(SignalOf(error));
  if (!error.reason.empty()) return "peltrano: " + HostPathForMessage(files, error.path) + ": " + error.reason;
  return HostPathLine(files, error.path, error.errorNumber);
}

}  // namespace

ProgramFault CurrentProgramFault() {
  try {
    throw;
  } catch (const ProgramFault& fault) {
    return fault;
  } catch (const std::bad_alloc&) {
    return {{platform::err::kOutOfMemory, loc::kOutOfMemory}};
  } catch (const std::exception&) {
    return {{platform::err::kInternalError, loc::kUnexpected}};
  }
}

bool LogError(platform::Host& host, const Failure& error, const ErrorContext& context) {
  std::string entry = EntryText(host.clock(), error, context);
  std::string refusal;
  int errorNumber = 0;
  if (!AppendToErrorLog(host.files(), entry, refusal, errorNumber)) {
    std::string lines;
    for (char c : entry)
      if (c != '\r') lines += c;
    std::string why = refusal.empty() ? "PELTRANO.ERR cannot be written" : refusal;
    host.output().Err("Peltrano: " + why + "; the entry was:\n" + lines);
    if (errorNumber) host.output().Err(HostPathLine(host.files(), kErrorLogFile, errorNumber) + "\n");
    return false;
  }
  return true;
}

RunOutcome ReportFatalError(platform::Host& host, const Failure& error, const ErrorContext& context) {
  bool logged = LogError(host, error, context);
  RunOutcome outcome(ExitStatusFor(error));
  if (!error.message.empty()) outcome.AddFailureLine(error.message);
  // A change that is made was not aborted: its message says what happens.
  if (error.changeMade) {
    if (logged) outcome.AddFailureLine("See PELTRANO.ERR for details.");
    outcome.AddHostLine(HostLine(host.files(), error));
    if (!logged) outcome.AddFailureLine("PELTRANO.ERR could not be written: its entry is on standard error, above.");
    return outcome;
  }
  if (logged) {
    outcome.AddFailureLine("Program Aborted; See PELTRANO.ERR for details.");
    outcome.AddHostLine(HostLine(host.files(), error));
  } else {
    outcome.AddHostLine(HostLine(host.files(), error));
    outcome.AddFailureLine(kErrorLogUnwritten);
  }
  return outcome;
}

int ExitStatusFor(const Failure& error) {
  if (IsInterruption(error)) return error.errorNumber;
  if (error.changeMade) return exit_status::kMadeUnfinished;
  return exit_status::kFailed;
}

}  // namespace core
