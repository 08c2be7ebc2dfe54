#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace testsupport {

// The real files with faults injected, for testing what the program does
// when the disk fills up, the folder is read-only, a file vanishes or a
// signal arrives part way. Files are named by their upper-cased base name
// ("PELTRANO.LST"); "*" stands for every file.
class FaultyFileSystem : public platform::FileSystem {
 public:
  // Bytes that may still be written; bytes of a file that is never
  // committed are given back when it is thrown away, as the disk frees a
  // deleted temporary file. Unlimited when negative.
  long freeBytes = -1;
  // Writing to these fails with 61 (disk full) once this many bytes of the
  // file were written.
  std::set<std::string> diskFullOn;
  std::size_t diskFullAfterBytes = 0;
  // Writing anew, appending, deleting or renaming these fails with 70, as in
  // a read-only folder.
  std::set<std::string> readOnly;
  // Reading these fails with 57 once this many bytes have been read.
  std::map<std::string, std::size_t> readFailsAfter;
  // A signal that arrives when this file is opened for writing anew, and
  // one that arrives after this many bytes were written to it.
  std::string signalOnWrite;
  int signalNumber = 0;
  std::size_t signalAfterBytes = 0;

  // What the program asked for, in order: "write PELTRANO.LST", ...
  std::vector<std::string> calls;

  int OpenInput(const std::string& path, std::unique_ptr<platform::InputStream>& stream) override;
  int WriteNew(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<platform::OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override { return real_.Exists(path); }
  bool IsDirectory(const std::string& path) override { return real_.IsDirectory(path); }
  std::vector<std::string> ListNames(const std::string& directory) override {
    return real_.ListNames(directory);
  }

  static std::string BaseName(const std::string& path);
  bool Matches(const std::set<std::string>& names, const std::string& path) const;

 private:
  friend class FaultyOutput;
  platform::PosixFileSystem real_;
};

// Installs a FaultyFileSystem as the host's files (after a FakeHost is
// set up) and returns it.
FaultyFileSystem& InstallFaultyFiles();

}  // namespace testsupport
