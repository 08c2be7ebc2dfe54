#include "core/files.h"

#include "core/locations.h"
#include "platform/dos_names.h"
#include "platform/file_system.h"
#include "platform/signals.h"

namespace core {
namespace {

constexpr int kBadFileNumber = 52;

// 0 and the host path, or why the name cannot be resolved: 53 only when it
// does not exist; a folder that may not be searched or read gives its own
// error, never "not found".
// `path` is left as it was when the name cannot be resolved.
int Resolve(platform::FileSystem& files, const std::string& dosName, bool forWriting, std::string& path,
            const std::string& driveSearchStart = {}, const platform::DriveFolders* drives = nullptr) {
  std::string resolved;
  int error = platform::ResolveDosName(files, {dosName, driveSearchStart, forWriting, drives}, resolved);
  if (!error) path = resolved;
  return error;
}

std::optional<std::string> Resolve(platform::FileSystem& files, const std::string& dosName, bool forWriting,
                                   const platform::DriveFolders* drives = nullptr) {
  std::string path;
  if (Resolve(files, dosName, forWriting, path, {}, drives)) return std::nullopt;
  return path;
}

// A signal that is pending, as the failure of the operation it stops.
FileResult PendingSignal() {
  if (int signal = platform::PendingSignal()) return {128 + signal, loc::kSignal};
  return kFileOk;
}

FileResult ReadResult(int error, int location) {
  if (error)
    if (FileResult signal = PendingSignal(); signal.failed()) return signal;  // a read cut short by a signal
  return {error, location};
}

// A signal names no file: the data folder is named instead.
FileResult Named(FileResult result, const std::string& path) {
  if (result.failed() && result.location != loc::kSignal) result.path = path;
  return result;
}

}  // namespace

std::optional<std::string> ResolveForReading(platform::FileSystem& files, const std::string& dosName,
                                             const platform::DriveFolders* drives) {
  return Resolve(files, dosName, false, drives);
}

std::optional<std::string> ResolveForWriting(platform::FileSystem& files, const std::string& dosName) {
  return Resolve(files, dosName, true);
}

FileResult InputFile::Open(platform::FileSystem& files, const std::string& dosName, int location,
                           const std::string& driveSearchStart, const platform::DriveFolders* drives) {
  input_.reset();
  std::string path;
  if (int error = Resolve(files, dosName, false, path, driveSearchStart, drives)) return {error, location, dosName};
  std::unique_ptr<platform::InputStream> stream;
  // An open that waits (a FIFO with no writer yet) gives way to a signal.
  if (int error = files.OpenInput(path, stream)) return Named(ReadResult(error, location), path);
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = path;
  return kFileOk;
}

namespace {

FileResult OpenOwn(platform::FileSystem& files, const std::string& dosName, int location,
                   std::unique_ptr<platform::InputStream>& stream, std::string& path) {
  path = dosName;
  if (int error = Resolve(files, dosName, false, path)) return {error, location, path};
  int error = files.OpenRegularInput(path, stream);
  if (error && error != platform::err::kFileNotFound)
    if (platform::OwnFileFault fault = files.OwnFileFaultAt(path); fault != platform::OwnFileFault::kNone)
      return OwnFileRefused(files, dosName, location, fault);
  if (error) return {error, location, path};
  return kFileOk;
}

// Hands each piece of an opened file to `take` until the end or until `take`
// says no more; a signal that came is the failure of the read it cut short.
FileResult ReadPieces(platform::InputStream& stream, const std::string& path, int location,
                      const std::function<bool(std::string_view)>& take) {
  char buffer[1 << 14];
  for (;;) {
    if (FileResult signal = PendingSignal(); signal.failed()) return signal;
    std::size_t got = 0;
    if (int error = stream.Read(buffer, sizeof buffer, got)) return Named(ReadResult(error, location), path);
    if (got == 0 || !take(std::string_view(buffer, got))) return kFileOk;
  }
}

}  // namespace

FileResult InputFile::OpenOwnFile(platform::FileSystem& files, const std::string& dosName, int location) {
  input_.reset();
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (FileResult opened = OpenOwn(files, dosName, location, stream, path); opened.failed()) return opened;
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = path;
  return kFileOk;
}

FileResult ReadOwnFile(platform::FileSystem& files, const std::string& dosName, std::string& bytes, int location) {
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (FileResult opened = OpenOwn(files, dosName, location, stream, path); opened.failed()) return opened;
  std::string read;
  if (FileResult pieces = ReadPieces(*stream, path, location,
                                     [&](std::string_view piece) {
                                       read.append(piece);
                                       return true;
                                     });
      pieces.failed())
    return pieces;
  bytes = std::move(read);
  return kFileOk;
}

FileResult ReadOwnFileLines(platform::FileSystem& files, const std::string& dosName, int location,
                            std::size_t maxLength, const std::function<bool(std::string_view)>& take, bool& tooLong) {
  tooLong = false;
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (FileResult opened = OpenOwn(files, dosName, location, stream, path); opened.failed()) return opened;
  // The line begun in an earlier piece; at most maxLength bytes and a CR.
  std::string pending;
  auto hand = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > maxLength) {
      tooLong = true;
      return false;
    }
    return take(line);
  };
  bool going = true;
  FileResult pieces = ReadPieces(*stream, path, location, [&](std::string_view piece) {
    for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(end + 1)) {
      if (pending.empty()) {
        going = hand(piece.substr(0, end));
      } else {
        pending.append(piece.substr(0, end));
        going = hand(pending);
        pending.clear();
      }
      if (!going) return false;
    }
    if (pending.size() + piece.size() > maxLength + 1) {
      tooLong = true;
      going = false;
      return false;
    }
    pending.append(piece);
    return true;
  });
  if (pieces.failed()) return pieces;
  if (going && !pending.empty()) hand(pending);
  return kFileOk;
}

std::string OwnFileFaultReason(platform::OwnFileFault fault) {
  switch (fault) {
    case platform::OwnFileFault::kHardLink:
      return "is a hard link (the file has other names too), which the program does not use";
    case platform::OwnFileFault::kForeignOwner:
      return "belongs to neither root nor the data folder's owner, which a run as root does not use";
    default: return "is a symbolic link, which the program does not follow";
  }
}

FileResult OwnFileRefused(platform::FileSystem& files, const std::string& name, int location,
                          platform::OwnFileFault fault) {
  const std::string where = name + " in " + files.CurrentFolder();
  std::string message;
  switch (fault) {
    case platform::OwnFileFault::kHardLink:
      message = where +
                " is a hard link, a file with other names besides this one: the program reads and writes its own "
                "files only as plain files in the data folder that have no other name, never through a link, and "
                "nothing was changed. Remove the name, or copy the file in its place; to keep the data elsewhere, "
                "link the data folder itself or name it with -C.";
      break;
    case platform::OwnFileFault::kForeignOwner:
      message = where +
                " belongs to neither root nor the owner of the data folder: run as root, the program uses only "
                "its own files of those two, since anyone who may write the folder could have put it there, and "
                "nothing was changed. Give it to the folder's owner (chown) or remove it.";
      break;
    default:
      message = where +
                " is a symbolic link: the program reads and writes its own files only as plain files in the "
                "data folder, never through a link, and nothing was changed. To keep the data elsewhere, link "
                "the data folder itself or name it with -C.";
  }
  return {.errorNumber = platform::err::kPathFileAccess,
          .location = location,
          .path = name,
          .refusal = std::make_shared<const Refusal>(Refusal{std::move(message), OwnFileFaultReason(fault)})};
}

FileResult InputFile::OpenPart(platform::OpenFile& file, const std::string& hostPath, std::uint64_t offset,
                               std::uint64_t end, int location) {
  input_.reset();
  std::unique_ptr<platform::InputStream> stream;
  if (int error = file.OpenRange(offset, end, stream)) return {error, location, hostPath};
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = hostPath;
  return kFileOk;
}

bool InputFile::AtEnd() { return !input_ || input_->AtEnd(); }

FileResult InputFile::ReadLine(std::string& line, int location) {
  if (FileResult signal = PendingSignal(); signal.failed()) return signal;
  return Named(ReadResult(input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd, location), path_);
}

int InputFile::ReadLineInPlace(std::string_view& line) {
  if (int signal = platform::PendingSignal()) [[unlikely]]
    return 128 + signal;
  int error = input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd;
  if (error) [[unlikely]]
    if (int signal = platform::PendingSignal()) return 128 + signal;  // a read cut short by a signal
  return error;
}

FileResult InputFile::FailedRead(int error, int location) const {
  // A read that failed while a signal was pending failed by it.
  return Named(ReadResult(error, location), path_);
}

FileResult InputFile::ReadLine(std::string_view& line, int location) {
  if (int error = ReadLineInPlace(line)) return FailedRead(error, location);
  return kFileOk;
}

FileResult InputFile::ReadItem(std::string& item, int location) {
  if (FileResult signal = PendingSignal(); signal.failed()) return signal;
  return Named(ReadResult(input_ ? input_->ReadItem(item) : platform::err::kInputPastEnd, location), path_);
}

FileResult InputFile::ReadRest(std::string& rest, int& lines, int location, std::size_t maxBytes) {
  if (FileResult signal = PendingSignal(); signal.failed()) return signal;
  if (!input_) return {platform::err::kInputPastEnd, location, path_};
  return Named(ReadResult(input_->ReadRest(rest, lines, maxBytes), location), path_);
}

FileResult InputFile::CountRest(int& lines, std::size_t& bytes, int location, std::size_t maxBytes) {
  if (FileResult signal = PendingSignal(); signal.failed()) return signal;
  if (!input_) return {platform::err::kInputPastEnd, location, path_};
  return Named(ReadResult(input_->CountRest(lines, bytes, maxBytes), location), path_);
}

FileResult OutputFile::Fail(int errorNumber) {
  stream_.reset();
  return {errorNumber, location_, path_};
}

FileResult OutputFile::Create(platform::FileSystem& files, const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  path_ = dosName;
  if (int error = Resolve(files, dosName, true, path_)) return Fail(error);
  if (int error = files.WriteNew(path_, stream_)) return Fail(error);
  return kFileOk;
}

FileResult OutputFile::Append(platform::FileSystem& files, const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  path_ = dosName;
  if (int error = Resolve(files, dosName, true, path_)) return Fail(error);
  if (int error = files.OpenAppend(path_, stream_)) return Fail(error);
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
  if (FileResult signal = PendingSignal(); signal.failed()) {
    stream_.reset();
    return signal;
  }
  int error = stream_->Commit();
  stream_.reset();
  if (error) return Fail(error);
  return kFileOk;
}

FileResult DeleteFile(platform::FileSystem& files, const std::string& dosName, int location) {
  std::string path = dosName;
  if (int error = Resolve(files, dosName, false, path)) return {error, location, dosName};
  if (int error = files.Remove(path)) return {error, location, path};
  return kFileOk;
}

FileResult RenameFile(platform::FileSystem& files, const std::string& fromDosName, const std::string& toDosName,
                      int location) {
  std::string from, to;
  int error = Resolve(files, fromDosName, false, from);
  if (!error) error = Resolve(files, toDosName, true, to);
  if (!error) error = files.Rename(from, to);
  if (error) return {error, location, from.empty() ? fromDosName : to.empty() ? toDosName : from};
  return kFileOk;
}

}  // namespace core
