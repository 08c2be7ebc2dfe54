#include "core/error_trap.h"

#include "core/locations.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace core {

void RaiseError(int errorNumber, int location) {
  ProgramState& s = State();
  if (s.FileOpGuard) {
    s.FileOpFailed = true;
    return;
  }
  throw FatalError{errorNumber, location};
}

void EndProgram(int exitStatus) { throw ProgramEnd{exitStatus}; }

void ShowEndLine(const std::string& text) {
  platform::TheHost().console().WriteLine(text);
  platform::TheHost().display().Changed();
  State().EndLines.push_back(text);
}

void CheckInterrupt() {
  if (int signal = platform::PendingSignal()) throw FatalError{128 + signal, loc::kSignal};
}

void BeginTolerant() {
  State().FileOpFailed = false;
  State().FileOpGuard = true;
}

bool EndTolerantFailed() {
  ProgramState& s = State();
  s.FileOpGuard = false;
  bool failed = s.FileOpFailed;
  s.FileOpFailed = false;
  return failed;
}

namespace {

std::string EntryText(const FatalError& error) {
  platform::Clock& clock = platform::TheHost().clock();
  const ProgramState& s = State();
  std::string entry(59, '*');
  entry += "\r\nPeltrano Error" + PrintedNumber(error.errorNumber) + "at Program Line" +
           PrintedNumber(error.location) + "on " + clock.Today() + " at " + clock.TimeOfDay() +
           "\r\nChoked at line" + PrintedNumber(s.LogLineNumber) + "in " + s.CallerLogPath + "\r\n";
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

void ReportFatalError(const FatalError& error) {
  State().FileOpGuard = false;
  std::string entry = EntryText(error);
  std::string refusal;
  if (!AppendToErrorLog(entry, refusal)) {
    std::string lines;
    for (char c : entry)
      if (c != '\r') lines += c;
    std::string why = refusal.empty() ? "PELTRANO.ERR cannot be written" : refusal;
    platform::TheHost().output().Err("Peltrano: " + why + "; the entry was:\n" + lines);
  }
  ShowEndLine("Program Aborted; See PELTRANO.ERR for details.");
}

int ExitStatusFor(const FatalError& error) {
  if (error.location == loc::kSignal) return error.errorNumber;
  return exit_status::kFailed;
}

}  // namespace core
