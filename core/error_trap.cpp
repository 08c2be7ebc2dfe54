#include "core/error_trap.h"

#include "core/locations.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace core {

void RaiseError(int errorNumber, int location) { throw FatalError{errorNumber, location}; }

void RaiseError(int errorNumber, int location, const std::string& message) {
  throw FatalError{errorNumber, location, message};
}

void Raise(const FileResult& result) { RaiseError(result.errorNumber, result.location); }

void CheckInterrupt() {
  if (int signal = platform::PendingSignal()) RaiseError(128 + signal, loc::kSignal);
}

namespace {

std::string EntryText(const FatalError& error, const ErrorContext& context) {
  platform::Clock& clock = platform::TheHost().clock();
  std::string entry(59, '*');
  entry += "\r\nPeltrano Error" + PrintedNumber(error.errorNumber) + "at Program Line" +
           PrintedNumber(error.location) + "on " + clock.Today() + " at " + clock.TimeOfDay() +
           "\r\nChoked at line" + PrintedNumber(context.logLineNumber) + "in " + context.callerLogPath +
           "\r\n";
  return entry;
}

// Appends the entry; when the log cannot be written, the reason for the
// note on standard error instead (empty for an ordinary failure).
bool AppendToErrorLog(const std::string& entry, std::string& refusal) {
  platform::FileSystem& files = platform::TheHost().files();
  // The log has a name of its own: an existing peltrano.err in any case.
  std::string path = "PELTRANO.ERR";
  for (const std::string& name : files.ListNames(""))
    if (UpperCase(name) == path) path = name;
  std::unique_ptr<platform::OutputStream> stream;
  if (files.OpenAppend(path, stream) != platform::err::kNone) {
    // The platform appends only to a regular file, never through a link.
    platform::FileKind kind = platform::FileKind::kMissing;
    files.Inspect(path, kind);
    if (kind == platform::FileKind::kSymbolicLink)
      refusal = path + " is a symbolic link, which the program does not follow";
    else if (kind == platform::FileKind::kDirectory || kind == platform::FileKind::kOther)
      refusal = path + " is not a regular file";
    return false;
  }
  if (stream->Write(entry.data(), entry.size()) != platform::err::kNone) {
    stream->Commit();
    return false;
  }
  return stream->Commit() == platform::err::kNone;
}

}  // namespace

void LogError(const FatalError& error, const ErrorContext& context) {
  std::string entry = EntryText(error, context);
  std::string refusal;
  if (!AppendToErrorLog(entry, refusal)) {
    std::string lines;
    for (char c : entry)
      if (c != '\r') lines += c;
    std::string why = refusal.empty() ? "PELTRANO.ERR cannot be written" : refusal;
    platform::TheHost().output().Err("Peltrano: " + why + "; the entry was:\n" + lines);
  }
}

RunOutcome ReportFatalError(const FatalError& error, const ErrorContext& context) {
  LogError(error, context);
  RunOutcome outcome(ExitStatusFor(error));
  if (!error.message.empty()) ShowFailureLine(outcome, error.message);
  ShowFailureLine(outcome, "Program Aborted; See PELTRANO.ERR for details.");
  return outcome;
}

int ExitStatusFor(const FatalError& error) {
  if (error.location == loc::kSignal) return error.errorNumber;
  return exit_status::kFailed;
}

}  // namespace core
