#include "core/files.h"

#include "core/error_trap.h"
#include "platform/dos_names.h"
#include "platform/host.h"

namespace core {
namespace {

constexpr int kBadFileNumber = 52;

platform::FileSystem& Files() { return platform::TheHost().files(); }

// 0 and the host path, or why the name cannot be resolved: 53 only when it
// does not exist; a folder that may not be searched or read gives its own
// error, never "not found".
// `path` is left as it was when the name cannot be resolved.
int Resolve(const std::string& dosName, bool forWriting, std::string& path,
            const std::string& driveSearchStart = {}) {
  std::string resolved;
  int error = platform::ResolveDosName(Files(), {dosName, driveSearchStart, forWriting}, resolved);
  if (!error) path = resolved;
  return error;
}

std::optional<std::string> Resolve(const std::string& dosName, bool forWriting) {
  std::string path;
  if (Resolve(dosName, forWriting, path)) return std::nullopt;
  return path;
}

FileResult ReadResult(int error, int location) {
  if (error) CheckInterrupt();  // a read cut short by a signal
  return {error, location};
}

FileResult Named(FileResult result, const std::string& path) {
  if (result.failed()) result.path = path;
  return result;
}

}  // namespace

std::optional<std::string> ResolveForReading(const std::string& dosName) {
  return Resolve(dosName, false);
}

std::optional<std::string> ResolveForWriting(const std::string& dosName) {
  return Resolve(dosName, true);
}

FileResult InputFile::Open(const std::string& dosName, int location, const std::string& driveSearchStart) {
  input_.reset();
  std::string path;
  if (int error = Resolve(dosName, false, path, driveSearchStart)) return {error, location, dosName};
  std::unique_ptr<platform::InputStream> stream;
  // An open that waits (a FIFO with no writer yet) gives way to a signal.
  if (int error = Files().OpenInput(path, stream)) return Named(ReadResult(error, location), path);
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = path;
  return kFileOk;
}

namespace {

int OpenOwn(const std::string& dosName, int location, std::unique_ptr<platform::InputStream>& stream,
            std::string& path) {
  path = dosName;
  if (int error = Resolve(dosName, false, path)) return error;
  int error = Files().OpenRegularInput(path, stream);
  platform::FileKind kind;
  if (error == platform::err::kPathFileAccess && Files().Inspect(path, kind) == platform::err::kNone &&
      kind == platform::FileKind::kSymbolicLink)
    RaiseOwnFileIsLink(dosName, location);
  return error;
}

}  // namespace

FileResult InputFile::OpenOwnFile(const std::string& dosName, int location) {
  input_.reset();
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (int error = OpenOwn(dosName, location, stream, path)) return {error, location, path};
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = path;
  return kFileOk;
}

FileResult ReadOwnFile(const std::string& dosName, std::string& bytes, int location) {
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (int error = OpenOwn(dosName, location, stream, path)) return {error, location, path};
  std::string read;
  char buffer[1 << 14];
  for (;;) {
    CheckInterrupt();
    std::size_t got = 0;
    if (int error = stream->Read(buffer, sizeof buffer, got)) return Named(ReadResult(error, location), path);
    if (got == 0) break;
    read.append(buffer, got);
  }
  bytes = std::move(read);
  return kFileOk;
}

void RaiseOwnFileIsLink(const std::string& name, int location) {
  throw FatalError{platform::err::kPathFileAccess, location,
             name + " in " + Files().CurrentFolder() +
                 " is a symbolic link: the program reads and writes its own files only as plain files in the "
                 "data folder, never through a link, and nothing was changed. To keep the data elsewhere, link "
                 "the data folder itself or name it with -C.",
                   name, "is a symbolic link, which the program does not follow"};
}

FileResult InputFile::OpenHostRange(const std::string& hostPath, std::uint64_t offset, std::uint64_t end,
                                    int location) {
  input_.reset();
  std::unique_ptr<platform::InputStream> stream;
  if (int error = Files().OpenInputRange(hostPath, offset, end, stream)) return {error, location, hostPath};
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = hostPath;
  return kFileOk;
}

bool InputFile::AtEnd() { return !input_ || input_->AtEnd(); }

FileResult InputFile::ReadLine(std::string& line, int location) {
  CheckInterrupt();
  return Named(ReadResult(input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd, location), path_);
}

FileResult InputFile::ReadLine(std::string_view& line, int location) {
  CheckInterrupt();
  return Named(ReadResult(input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd, location), path_);
}

FileResult InputFile::ReadItem(std::string& item, int location) {
  CheckInterrupt();
  return Named(ReadResult(input_ ? input_->ReadItem(item) : platform::err::kInputPastEnd, location), path_);
}

FileResult InputFile::ReadRest(std::string& rest, int& lines, int location) {
  CheckInterrupt();
  if (!input_) return {platform::err::kInputPastEnd, location, path_};
  return Named(ReadResult(input_->ReadRest(rest, lines), location), path_);
}

FileResult OutputFile::Fail(int errorNumber) {
  stream_.reset();
  return {errorNumber, location_, path_};
}

FileResult OutputFile::Create(const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  path_ = dosName;
  if (int error = Resolve(dosName, true, path_)) return Fail(error);
  if (int error = Files().WriteNew(path_, stream_)) return Fail(error);
  return kFileOk;
}

FileResult OutputFile::Append(const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  path_ = dosName;
  if (int error = Resolve(dosName, true, path_)) return Fail(error);
  if (int error = Files().OpenAppend(path_, stream_)) return Fail(error);
  return kFileOk;
}

FileResult OutputFile::Write(std::string_view text) {
  if (!stream_) return {kBadFileNumber, location_, path_};
  if (int error = stream_->Write(text.data(), text.size())) return Fail(error);
  return kFileOk;
}

FileResult OutputFile::WriteLine(std::string_view text) {
  FileResult result = Write(text);
  if (result.failed()) return result;
  return Write("\r\n");
}

FileResult OutputFile::FinishWriting() {
  if (!stream_) return {kBadFileNumber, location_, path_};
  if (int error = stream_->Finish()) return Fail(error);
  return kFileOk;
}

FileResult OutputFile::Close() {
  if (!stream_) return {kBadFileNumber, location_, path_};
  // A signal that came while the file was written ends the program here,
  // before the new file takes the old one's place: writing the report or a
  // table reads no line of the caller log that would notice it, and the
  // run would otherwise end as if nothing had happened.
  CheckInterrupt();
  int error = stream_->Commit();
  stream_.reset();
  if (error) return Fail(error);
  return kFileOk;
}

FileResult DeleteFile(const std::string& dosName, int location) {
  std::string path = dosName;
  if (int error = Resolve(dosName, false, path)) return {error, location, dosName};
  if (int error = Files().Remove(path)) return {error, location, path};
  return kFileOk;
}

FileResult RenameFile(const std::string& fromDosName, const std::string& toDosName, int location) {
  std::string from, to;
  int error = Resolve(fromDosName, false, from);
  if (!error) error = Resolve(toDosName, true, to);
  if (!error) error = Files().Rename(from, to);
  if (error) return {error, location, from.empty() ? fromDosName : to.empty() ? toDosName : from};
  return kFileOk;
}

}  // namespace core
