#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/status.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/sequential_input.h"

namespace core {

// The program's sequential files. Names are DOS names (resolved as DOS
// resolved them); every operation returns its outcome with the location
// given, and the caller tolerates it or hands it back.

class InputFile {
 public:
  // A name with a drive letter is looked for in its folder of `drives`,
  // or else from `driveSearchStart` upwards (the current directory when
  // empty).
  Status Open(platform::FileSystem& files, const std::string& dosName, int location,
              const std::string& driveSearchStart = {}, const platform::DriveFolders* drives = nullptr);
  // One of the program's own files, which is never anything but a regular
  // file at its own name: a FIFO, a device or a folder in its place gives
  // 75, and a link of either kind or (to root) a third user's file is
  // refused with its message (OwnFileRefused), never read.
  Status OpenOwnFile(platform::FileSystem& files, const std::string& dosName, int location);
  // The bytes `offset` up to `end` of a file opened once (the caller log,
  // read from where an earlier run stopped counting, or whole); `hostPath`
  // names it in the failures of reads.
  Status OpenPart(platform::OpenFile& file, const std::string& hostPath, std::uint64_t offset, std::uint64_t end,
                  int location);
  // Bytes taken from the file (or its range) so far: where the next line begins.
  std::uint64_t Offset() const { return input_ ? input_->Offset() : 0; }
  bool IsOpen() const { return input_ != nullptr; }
  // True when the file is not open, no byte is left or Ctrl-Z is next.
  bool AtEnd();
  // A pending signal, or one that cut the read short, is the read's
  // failure (see ReadOutcome); a failed read leaves its target as it was.
  Status ReadLine(std::string& line, int location);
  // Without a copy: the line is valid until the next call on this file.
  Status ReadLine(std::string_view& line, int location);
  // The same for the caller-log scan's loop, where a result per line would
  // cost more than the read itself: 0, or the error number (128 + the
  // signal for a pending one); FailedRead makes the read's result of it.
  int ReadLineInPlace(std::string_view& line);
  Status FailedRead(int error, int location) const;
  // The caller-log scan's loop (SequentialInput::TakeLinesInPlace); the
  // caller looks for a pending signal first, as a read does.
  template <typename Act>
  std::size_t TakeLinesInPlace(std::size_t most, platform::SequentialInput::PassedLines& passed, Act act) {
    return input_ ? input_->TakeLinesInPlace(most, passed, act) : 0;
  }
  // `seen` is told of the bytes read from the file from now on (see
  // SequentialInput::TellOfBytesRead).
  void TellOfBytesRead(platform::BytesSeen* seen) {
    if (input_) input_->TellOfBytesRead(seen);
  }
  void UseVectors(platform::VectorWidth width) {
    if (input_) input_->UseVectors(width);
  }
  Status ReadItem(std::string& item, int location);
  bool ItemEndedLine() const { return input_ && input_->ItemEndedLine(); }
  void SkipRestOfLine() {
    if (input_) input_->SkipRestOfLine();
  }
  // The lines left, unread and unchanged (see SequentialInput::ReadRest).
  Status ReadRest(std::string& rest, int& lines, int location, std::size_t maxBytes = SIZE_MAX);
  Status CountRest(int& lines, std::size_t& bytes, int location, std::size_t maxBytes = SIZE_MAX);
  void Close() { input_.reset(); }

 private:
  std::unique_ptr<platform::SequentialInput> input_;
  std::string path_;  // the host path, for the failures of reads
};

// A file written anew: the text goes to a temporary file that replaces the
// old one only when Close succeeds, so a failure part way leaves the previous
// content as it was (an export's one way to be written).
// Any failure closes the file; an operation on a file that is not open
// fails with 52 ("bad file number").
class OutputFile {
 public:
  Status Create(platform::FileSystem& files, const std::string& dosName, int location);
  bool IsOpen() const { return stream_ != nullptr; }
  // The location failures from here on are reported with (a file written
  // in stages, such as the report).
  void SetLocation(int location) { location_ = location; }
  Status Write(std::string_view text);
  Status WriteLine(std::string_view text);  // text, then CR LF
  // Completes the temporary file without putting it in place: a failure of
  // the writing is reported here, and Close then only replaces the old file.
  // Lets a caller move the old file aside once the new one is known good.
  Status FinishWriting();
  // A signal that came while the file was written is its failure, before
  // the new file takes the old one's place.
  Status Close();

 private:
  Status Fail(int errorNumber);
  std::unique_ptr<platform::OutputStream> stream_;
  int location_ = 0;
  std::string path_;  // the host path, once resolved
};

// The whole of one of the program's own files, opened as OpenOwnFile opens
// it: missing (IsMissing) when it does not exist.
Status ReadOwnFile(platform::FileSystem& files, const std::string& dosName, std::string& bytes, int location);

// The same file a line at a time, for a file that need not be held whole:
// `take` gets each line without its line end (an LF, with the CR before
// it), a last line without one included, and stops the reading by
// returning false. A line longer than `maxLength` bytes stops it too:
// `tooLong` is then set, and that line is not handed on.
Status ReadOwnFileLines(platform::FileSystem& files, const std::string& dosName, int location, std::size_t maxLength,
                        const std::function<bool(std::string_view)>& take, bool& tooLong);

// What stands at the name of one of the program's own files (`name`, as
// the messages name it) has `fault`: nothing is read or written through
// it. The failure that ends the run: error 75 at `location`, with a
// message that says so and what to do instead.
Failure OwnFileRefused(platform::FileSystem& files, const std::string& name, int location,
                       platform::OwnFileFault fault);
// The reason alone, for the line that names the file ("is a hard link ...").
std::string OwnFileFaultReason(platform::OwnFileFault fault);

Status DeleteFile(platform::FileSystem& files, const std::string& dosName, int location);
Status RenameFile(platform::FileSystem& files, const std::string& fromDosName, const std::string& toDosName,
                  int location);

// The host path of an existing file, or of a new one in an existing folder.
std::optional<std::string> ResolveForReading(platform::FileSystem& files, const std::string& dosName,
                                             const platform::DriveFolders* drives = nullptr);
std::optional<std::string> ResolveForWriting(platform::FileSystem& files, const std::string& dosName);

}  // namespace core
