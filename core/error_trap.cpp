#include "core/error_trap.h"

#include "core/locations.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace core {

void RaiseError(int errorNumber, int location) { throw FatalError{errorNumber, location}; }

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

bool AppendToErrorLog(const std::string& entry) {
  platform::FileSystem& files = platform::TheHost().files();
  // The log has a name of its own: an existing peltrano.err in any case.
  std::string path = "PELTRANO.ERR";
  for (const std::string& name : files.ListNames(""))
    if (UpperCase(name) == path) path = name;
  std::unique_ptr<platform::OutputStream> stream;
  if (files.OpenAppend(path, stream) != platform::err::kNone) return false;
  if (stream->Write(entry.data(), entry.size()) != platform::err::kNone) {
    stream->Commit();
    return false;
  }
  return stream->Commit() == platform::err::kNone;
}

}  // namespace

RunOutcome ReportFatalError(const FatalError& error, const ErrorContext& context) {
  std::string entry = EntryText(error, context);
  if (!AppendToErrorLog(entry)) {
    std::string lines;
    for (char c : entry)
      if (c != '\r') lines += c;
    platform::TheHost().output().Err("Peltrano: PELTRANO.ERR cannot be written; the entry was:\n" +
                                     lines);
  }
  return EndWithLine(ExitStatusFor(error), "Program Aborted; See PELTRANO.ERR for details.");
}

int ExitStatusFor(const FatalError& error) {
  if (error.location == loc::kSignal) return error.errorNumber;
  return exit_status::kFailed;
}

}  // namespace core
