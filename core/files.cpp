#include "core/files.h"

#include "core/error_trap.h"
#include "core/state.h"
#include "platform/dos_names.h"
#include "platform/host.h"

namespace core {
namespace {

constexpr int kBadFileName = 64;

platform::FileSystem& Files() { return platform::TheHost().files(); }

std::optional<std::string> Resolve(const std::string& dosName, bool forWriting) {
  return platform::ResolveDosName(Files(), {dosName, State().PcbDatFolder, forWriting});
}

// A name that cannot be resolved: its folder is missing, or the file is.
int NotFoundError(const std::string& dosName) {
  if (dosName.empty()) return kBadFileName;
  auto slash = dosName.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0 && !Resolve(dosName.substr(0, slash), false))
    return platform::err::kPathNotFound;
  return platform::err::kFileNotFound;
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
  auto path = ResolveForReading(dosName);
  if (!path) {
    RaiseError(NotFoundError(dosName), location);
    return false;
  }
  std::unique_ptr<platform::InputStream> stream;
  if (int error = Files().OpenInput(*path, stream)) {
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
  if (error) RaiseError(error, location);
  return error == 0;
}

bool InputFile::ReadLine(std::string_view& line, int location) {
  CheckInterrupt();
  int error = input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd;
  if (error) RaiseError(error, location);
  return error == 0;
}

bool InputFile::ReadItem(std::string& item, int location) {
  int error = input_ ? input_->ReadItem(item) : platform::err::kInputPastEnd;
  if (error) RaiseError(error, location);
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
  auto path = ResolveForWriting(dosName);
  if (!path) return Fail(NotFoundError(dosName));
  if (int error = Files().WriteNew(*path, stream_)) return Fail(error);
  return true;
}

bool OutputFile::Append(const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  auto path = ResolveForWriting(dosName);
  if (!path) return Fail(NotFoundError(dosName));
  if (int error = Files().OpenAppend(*path, stream_)) return Fail(error);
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
  int error = stream_->Commit();
  stream_.reset();
  if (error) return Fail(error);
  return true;
}

bool DeleteFile(const std::string& dosName, int location) {
  auto path = ResolveForReading(dosName);
  if (!path) {
    RaiseError(NotFoundError(dosName), location);
    return false;
  }
  if (int error = Files().Remove(*path)) {
    RaiseError(error, location);
    return false;
  }
  return true;
}

bool RenameFile(const std::string& fromDosName, const std::string& toDosName, int location) {
  auto from = ResolveForReading(fromDosName);
  if (!from) {
    RaiseError(NotFoundError(fromDosName), location);
    return false;
  }
  auto to = ResolveForWriting(toDosName);
  if (!to) {
    RaiseError(NotFoundError(toDosName), location);
    return false;
  }
  if (int error = Files().Rename(*from, *to)) {
    RaiseError(error, location);
    return false;
  }
  return true;
}

}  // namespace core
