#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/sequential_input.h"

namespace core {

// The program's sequential files. Names are DOS names (resolved as DOS
// resolved them); every failure goes to the error trap with the given
// location, so inside a tolerant operation a failed step has no effect and
// the call returns false, and anywhere else it is fatal.

class InputFile {
 public:
  bool Open(const std::string& dosName, int location);
  bool IsOpen() const { return input_ != nullptr; }
  // True when the file is not open, no byte is left or Ctrl-Z is next.
  bool AtEnd();
  bool ReadLine(std::string& line, int location);
  // Without a copy: the line is valid until the next call on this file.
  bool ReadLine(std::string_view& line, int location);
  bool ReadItem(std::string& item, int location);
  bool ItemEndedLine() const { return input_ && input_->ItemEndedLine(); }
  void SkipRestOfLine() {
    if (input_) input_->SkipRestOfLine();
  }
  void Close() { input_.reset(); }

 private:
  std::unique_ptr<platform::SequentialInput> input_;
};

// A file written anew: the text goes to a temporary file that replaces the
// old one only when Close succeeds, so a failure part way leaves the previous
// content as it was. With Append the text is added to the end directly.
class OutputFile {
 public:
  bool Create(const std::string& dosName, int location);
  bool Append(const std::string& dosName, int location);
  bool IsOpen() const { return stream_ != nullptr; }
  // The location failures from here on are reported with (a file written
  // in stages, such as the report).
  void SetLocation(int location) { location_ = location; }
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text, then CR LF
  // Completes the temporary file without putting it in place: a failure of
  // the writing is raised here, and Close then only replaces the old file.
  // Lets a caller move the old file aside once the new one is known good.
  bool FinishWriting();
  bool Close();

 private:
  bool Fail(int errorNumber);
  std::unique_ptr<platform::OutputStream> stream_;
  int location_ = 0;
};

bool DeleteFile(const std::string& dosName, int location);
bool RenameFile(const std::string& fromDosName, const std::string& toDosName, int location);

// The host path of an existing file, or of a new one in an existing folder.
std::optional<std::string> ResolveForReading(const std::string& dosName);
std::optional<std::string> ResolveForWriting(const std::string& dosName);

}  // namespace core
