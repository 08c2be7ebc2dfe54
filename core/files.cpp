#include "core/files.h"

#include "core/file_outcome.h"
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

}  // namespace

std::optional<std::string> ResolveForReading(platform::FileSystem& files, const std::string& dosName,
                                             const platform::DriveFolders* drives) {
  return Resolve(files, dosName, false, drives);
}

std::optional<std::string> ResolveForWriting(platform::FileSystem& files, const std::string& dosName) {
  return Resolve(files, dosName, true);
}

Status InputFile::Open(platform::FileSystem& files, const std::string& dosName, int location,
                       const std::string& driveSearchStart, const platform::DriveFolders* drives) {
  input_.reset();
  std::string path;
  if (int error = Resolve(files, dosName, false, path, driveSearchStart, drives))
    return FileOutcome(error, location, dosName);
  std::unique_ptr<platform::InputStream> stream;
  // An open that waits (a FIFO with no writer yet) gives way to a signal.
  if (int error = files.OpenInput(path, stream)) return ReadOutcome(error, location, path);
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = path;
  return {};
}

namespace {

Status OpenOwn(platform::FileSystem& files, const std::string& dosName, int location,
               std::unique_ptr<platform::InputStream>& stream, std::string& path) {
  path = dosName;
  if (int error = Resolve(files, dosName, false, path)) return FileOutcome(error, location, path);
  int error = files.OpenRegularInput(path, stream);
  if (error && error != platform::err::kFileNotFound)
    if (platform::OwnFileFault fault = files.OwnFileFaultAt(path); fault != platform::OwnFileFault::kNone)
      return OwnFileRefused(files, dosName, location, fault);
  return FileOutcome(error, location, path);
}

// Hands each piece of an opened file to `take` until the end or until `take`
// says no more; a signal that came is the failure of the read it cut short.
Status ReadPieces(platform::InputStream& stream, const std::string& path, int location,
                  const std::function<bool(std::string_view)>& take) {
  char buffer[1 << 14];
  for (;;) {
    if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
    std::size_t got = 0;
    if (int error = stream.Read(buffer, sizeof buffer, got)) return ReadOutcome(error, location, path);
    if (got == 0 || !take(std::string_view(buffer, got))) return {};
  }
}

}  // namespace

Status InputFile::OpenOwnFile(platform::FileSystem& files, const std::string& dosName, int location) {
  input_.reset();
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (Status opened = OpenOwn(files, dosName, location, stream, path); !opened.ok()) return opened;
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = path;
  return {};
}

Status ReadOwnFile(platform::FileSystem& files, const std::string& dosName, std::string& bytes, int location) {
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (Status opened = OpenOwn(files, dosName, location, stream, path); !opened.ok()) return opened;
  std::string read;
  if (Status pieces = ReadPieces(*stream, path, location,
                                 [&](std::string_view piece) {
                                   read.append(piece);
                                   return true;
                                 });
      !pieces.ok())
    return pieces;
  bytes = std::move(read);
  return {};
}

Status ReadOwnFileLines(platform::FileSystem& files, const std::string& dosName, int location, std::size_t maxLength,
                        const std::function<bool(std::string_view)>& take, bool& tooLong) {
  tooLong = false;
  std::unique_ptr<platform::InputStream> stream;
  std::string path;
  if (Status opened = OpenOwn(files, dosName, location, stream, path); !opened.ok()) return opened;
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
  Status pieces = ReadPieces(*stream, path, location, [&](std::string_view piece) {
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
  if (!pieces.ok()) return pieces;
  if (going && !pending.empty()) hand(pending);
  return {};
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

Failure OwnFileRefused(platform::FileSystem& files, const std::string& name, int location,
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
          .message = std::move(message),
          .path = name,
          .reason = OwnFileFaultReason(fault)};
}

Status InputFile::OpenPart(platform::OpenFile& file, const std::string& hostPath, std::uint64_t offset,
                           std::uint64_t end, int location) {
  input_.reset();
  std::unique_ptr<platform::InputStream> stream;
  if (int error = file.OpenRange(offset, end, stream)) return FileOutcome(error, location, hostPath);
  input_ = std::make_unique<platform::SequentialInput>(std::move(stream));
  path_ = hostPath;
  return {};
}

bool InputFile::AtEnd() { return !input_ || input_->AtEnd(); }

Status InputFile::ReadLine(std::string& line, int location) {
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  return ReadOutcome(input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd, location, path_);
}

int InputFile::ReadLineInPlace(std::string_view& line) {
  if (int signal = platform::PendingSignal()) [[unlikely]]
    return SignalErrorNumber(signal);
  int error = input_ ? input_->ReadLine(line) : platform::err::kInputPastEnd;
  if (error) [[unlikely]]
    if (int signal = platform::PendingSignal()) return SignalErrorNumber(signal);  // a read cut short by a signal
  return error;
}

Status InputFile::FailedRead(int error, int location) const { return ReadOutcome(error, location, path_); }

Status InputFile::ReadLine(std::string_view& line, int location) { return FailedRead(ReadLineInPlace(line), location); }

Status InputFile::ReadItem(std::string& item, int location) {
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  return ReadOutcome(input_ ? input_->ReadItem(item) : platform::err::kInputPastEnd, location, path_);
}

Status InputFile::ReadRest(std::string& rest, int& lines, int location, std::size_t maxBytes) {
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  if (!input_) return FileOutcome(platform::err::kInputPastEnd, location, path_);
  return ReadOutcome(input_->ReadRest(rest, lines, maxBytes), location, path_);
}

Status InputFile::CountRest(int& lines, std::size_t& bytes, int location, std::size_t maxBytes) {
  if (Status interrupted = Interruption(); !interrupted.ok()) return interrupted;
  if (!input_) return FileOutcome(platform::err::kInputPastEnd, location, path_);
  return ReadOutcome(input_->CountRest(lines, bytes, maxBytes), location, path_);
}

Status OutputFile::Fail(int errorNumber) {
  stream_.reset();
  return FileOutcome(errorNumber, location_, path_);
}

Status OutputFile::Create(platform::FileSystem& files, const std::string& dosName, int location) {
  location_ = location;
  stream_.reset();
  path_ = dosName;
  if (int error = Resolve(files, dosName, true, path_)) return Fail(error);
  if (int error = files.WriteNew(path_, platform::Durability::kVisible, stream_)) return Fail(error);
  return {};
}

Status OutputFile::Write(std::string_view text) {
  if (!stream_) return FileOutcome(kBadFileNumber, location_, path_);
  if (int error = stream_->Write(text.data(), text.size())) return Fail(error);
  return {};
}

Status OutputFile::WriteLine(std::string_view text) {
  if (Status written = Write(text); !written.ok()) return written;
  return Write("\r\n");
}

Status OutputFile::FinishWriting() {
  if (!stream_) return FileOutcome(kBadFileNumber, location_, path_);
  if (int error = stream_->Finish()) return Fail(error);
  return {};
}

Status OutputFile::Close() {
  if (!stream_) return FileOutcome(kBadFileNumber, location_, path_);
  // A signal that came while the file was written ends the program here,
  // before the new file takes the old one's place: writing the report or a
  // table reads no line of the caller log that would notice it, and the
  // run would otherwise end as if nothing had happened.
  if (Status interrupted = Interruption(); !interrupted.ok()) {
    stream_.reset();
    return interrupted;
  }
  int error = stream_->Commit();
  stream_.reset();
  if (error) return Fail(error);
  return {};
}

Status DeleteFile(platform::FileSystem& files, const std::string& dosName, int location) {
  std::string path = dosName;
  if (int error = Resolve(files, dosName, false, path)) return FileOutcome(error, location, dosName);
  return FileOutcome(files.Remove(path), location, path);
}

Status RenameFile(platform::FileSystem& files, const std::string& fromDosName, const std::string& toDosName,
                  int location) {
  std::string from, to;
  int error = Resolve(files, fromDosName, false, from);
  if (!error) error = Resolve(files, toDosName, true, to);
  if (!error) error = files.Rename(from, to);
  return FileOutcome(error, location, from.empty() ? fromDosName : to.empty() ? toDosName : from);
}

}  // namespace core
