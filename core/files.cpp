#include "core/files.h"

#include "core/error_trap.h"
#include "core/state.h"
#include "platform/dos_names.h"
#include "platform/host.h"

namespace core {
namespace {

platform::FileSystem& Files() { return platform::TheHost().files(); }

// 0 and the host path, or why the name cannot be resolved: 53 only when it
// does not exist; a folder that may not be searched or read gives its own
// error, never "not found".
int Resolve(const std::string& dosName, bool forWriting, std::string& path) {
  return platform::ResolveDosName(Files(), {dosName, State().PcbDatFolder, forWriting}, path);
}

std::optional<std::string> Resolve(const std::string& dosName, bool forWriting) {
  std::string path;
  if (Resolve(dosName, forWriting, path)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::string> ResolveForReading(const std::string& dosName) {
  return Resolve(dosName, false);
}

std::optional<std::string> ResolveForWriting(const std::string& dosName) {
  return Resolve(dosName, true);
}

bool InputFile::Open(const std::string& dosName, int location) {
  input_.reset();
  std::string path;
  if (int error = Resolve(dosName, false, path)) {
    RaiseError(error, location);
    return false;
  }
  std::unique_ptr<platform::InputStream> stream;
  if (int error = Files().OpenInput(path, stream)) {
    RaiseError(error, location);
    return false;
  }
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  return true;
}

bool InputFile::AtEnd() { return !input_ || input_->AtEnd(); }

bool InputFile::ReadLine(std::string& line, int location) {
  CheckInterrupt();
  int error = input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd;
  if (error) {
    CheckInterrupt();  // a read cut short by a signal
    RaiseError(error, location);
  }
  return error == 0;
}

bool InputFile::ReadLine(std::string_view& line, int location) {
  CheckInterrupt();
  int error = input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd;
  if (error) {
    CheckInterrupt();  // a read cut short by a signal
    RaiseError(error, location);
  }
  return error == 0;
}

bool InputFile::ReadItem(std::string& item, int location) {
  int error = input_ ? input_->ReadItem(item) : platform::err::kInputPastEnd;
  if (error) {
    CheckInterrupt();  // a read cut short by a signal
    RaiseError(error, location);
  }
  return error == 0;
}

bool OutputFile::Fail(int errorNumber) {
  stream_.reset();
  RaiseError(errorNumber, location_);
  return false;
}

bool OutputFile::Create(const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  std::string path;
  if (int error = Resolve(dosName, true, path)) return Fail(error);
  if (int error = Files().WriteNew(path, stream_)) return Fail(error);
  return true;
}

bool OutputFile::Append(const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  std::string path;
  if (int error = Resolve(dosName, true, path)) return Fail(error);
  if (int error = Files().OpenAppend(path, stream_)) return Fail(error);
  return true;
}

void OutputFile::Write(std::string_view text) {
  if (!stream_) return;
  if (int error = stream_->Write(text.data(), text.size())) Fail(error);
}

void OutputFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

bool OutputFile::FinishWriting() {
  if (!stream_) return false;
  if (int error = stream_->Finish()) return Fail(error);
  return true;
}

bool OutputFile::Close() {
  if (!stream_) return false;
  // A signal that came while the file was written ends the program here,
  // before the new file takes the old one's place: writing the report or a
  // table reads no line of the caller log that would notice it, and the
  // run would otherwise end as if nothing had happened.
  CheckInterrupt();
  int error = stream_->Commit();
  stream_.reset();
  if (error) return Fail(error);
  return true;
}

bool DeleteFile(const std::string& dosName, int location) {
  std::string path;
  if (int error = Resolve(dosName, false, path)) {
    RaiseError(error, location);
    return false;
  }
  if (int error = Files().Remove(path)) {
    RaiseError(error, location);
    return false;
  }
  return true;
}

bool RenameFile(const std::string& fromDosName, const std::string& toDosName, int location) {
  std::string from, to;
  int error = Resolve(fromDosName, false, from);
  if (!error) error = Resolve(toDosName, true, to);
  if (!error) error = Files().Rename(from, to);
  if (error) {
    RaiseError(error, location);
    return false;
  }
  return true;
}

}  // namespace core
