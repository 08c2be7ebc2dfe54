#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host_cause.h"
#include "platform/new_file_owner.h"
#include "platform/read_time_limit.h"

namespace platform {

// Failures are reported as the error numbers PELTRANO.ERR records (those
// of BASIC's run-time errors): 0 is success.
namespace err {
constexpr int kNone = 0;
constexpr int kDeviceTimeout = 24;
constexpr int kOutOfPaper = 27;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kInternalError = 51;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIO = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kTooManyFiles = 67;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

// The error number of an errno; ErrorNumberFromErrno also keeps the errno
// behind it (platform/host_cause.h), for the line that tells the sysop why.
int ErrorNumberOf(int error);
int ErrorNumberFromErrno(int error);

// open(2) of a regular file that a name in a folder others may write must
// not lead astray: never through a symbolic link at the name (ELOOP), so
// neither the file it points at nor the target of a dangling one is opened
// or created; a FIFO put in its place does not hold the open (O_NONBLOCK);
// anything that is not a regular file is closed again (EINVAL). The
// descriptor, or -1 with errno.
int OpenRegularNoFollow(const std::string& path, int flags, int mode = 0);
// The same, creating a missing file (`flags` without O_CREAT): `created`
// tells whether this open made it, which is when it may be given away.
int OpenOrCreateRegularNoFollow(const std::string& path, int flags, int mode, bool& created);

// Gives the file that this process has just created at `path` (open as
// `fd`) to the owner and group of the folder it is in, where
// OwnerOfNewFile says so, and records it in `record` when one is given.
void GiveNewFileToFolderOwner(int fd, const std::string& path, GivenAwayFiles* record);

// Why what stands at a name cannot be one of the program's own files,
// which are regular files known by that one name and, to root, files of
// root's or of the folder's owner: a symbolic link; a file with other names
// too (a hard link to a file elsewhere would be read, replaced or appended
// to through the folder); or, when this process is root, a file of a third
// user, which whoever may write the folder could have put there for root
// to read out into the report.
enum class OwnFileFault { kNone, kSymbolicLink, kHardLink, kForeignOwner };

// open(2) of one of the program's own files: as OpenRegularNoFollow, and
// only when the file opened has no fault of the above (checked on the
// descriptor, so nothing is read or written through what was checked
// otherwise); -1 with errno EMLINK for a hard link, EPERM for a file of a
// third user.
int OpenOwnFileNoFollow(const std::string& path, int flags, int mode = 0);
// The same, creating a missing file as OpenOrCreateRegularNoFollow does.
int OpenOrCreateOwnFileNoFollow(const std::string& path, int flags, int mode, bool& created);

// A few words for a message to the sysop: 70 is "permission denied".
const char* ErrorText(int errorNumber);
// The same as the host's own message for the usual cause ("Permission
// denied", "No such file or directory"), for the line that names a host
// path beside the program's DOS texts.
const char* HostErrorText(int errorNumber);

class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads up to `size` bytes; `got` 0 with result 0 means the physical end.
  virtual int Read(char* buffer, std::size_t size, std::size_t& got) = 0;
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual int Write(const char* data, std::size_t size) = 0;
  // Completes the data (written out and closed) without putting a file
  // written anew in place yet, so that every failure of the writing itself
  // is known before Commit. Commit alone does both.
  virtual int Finish() { return err::kNone; }
  // A file written anew becomes visible under its name only here; without
  // Commit (a failure, a signal) the previous content stays as it was.
  virtual int Commit() = 0;
};

// Which file a path leads to, whatever path leads there (a bind mount, a
// hard link, a renamed folder): its device and inode. Both 0 when the file
// system cannot tell.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool known() const { return device != 0 || inode != 0; }
  bool operator==(const FileIdentity&) const = default;
};

// What stands at a name that is read to its end but is no file: a device
// (/dev/zero never ends), a FIFO or a socket (whose read may never return).
enum class SpecialFile { kNone, kDevice, kFifo, kSocket };

// A file opened once and read by ranges (pread) from then on: whatever
// happens to its name meanwhile (removed, renamed away, another file put
// there, as a nightly rotation of the caller log does), every read is of
// the file that was opened. Ranges may be read at once; each is
// independent of the others.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Up to `size` bytes from `offset` (fewer at the end of the file).
  virtual int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) = 0;
  // Where the file ends now (it may grow while it is read).
  virtual int Size(std::uint64_t& size) = 0;
  // The bytes `offset` up to `end` (the end of the file when that comes
  // first) as a stream of their own, which keeps the file open.
  virtual int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<InputStream>& stream) = 0;
  // The file's device and inode, as opened.
  virtual FileIdentity Identity() const = 0;
};

// What stands at a name, a symbolic link at its end not followed.
enum class FileKind { kMissing, kRegular, kDirectory, kSymbolicLink, kOther };

// How far Commit puts a file written anew.
enum class Durability {
  // Under its name for every process; on the disk when the system writes
  // it out (an export, the report's own writing outside a change).
  kVisible,
  // The content and the name on the disk (the file and its folder synced)
  // once Commit returns, so that a power cut after that leaves the new file
  // (a change's commit record).
  kOnDisk,
};

// The operating system's files, behind one seam so that tests can inject
// faults. Paths here are host paths, already resolved. Every operation is
// one the program needs; a file system gives all of them.
//
// Only a name that does not exist is missing (53): a file or folder that
// exists but may not be read, or a folder on the way that may not be
// searched, gives its own error number (70, 75, 57), so that nothing the
// program cannot read is ever taken for absent and then replaced.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reading.
  virtual int OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) = 0;
  // As OpenInput, for one of the program's own files, which is never
  // anything but a regular file at its own name: a symbolic link there is
  // not followed, a hard link or (to root) a third user's file is not read
  // (75, and OwnFileFaultAt tells why), and a FIFO, a device or a folder in
  // its place is refused (75) without waiting for a writer or reading an
  // endless stream.
  virtual int OpenRegularInput(const std::string& path, std::unique_ptr<InputStream>& stream) = 0;
  // Opens `path` (links followed) once for reading by ranges: a file read
  // at several places, and to its end, that must stay the one file however
  // its name changes meanwhile (the caller log). A device, a FIFO or a
  // socket at the name is not kept open (75, and `special` says which): a
  // file read to its end must not be one; neither is a folder (75).
  virtual int OpenToRead(const std::string& path, std::shared_ptr<OpenFile>& file, SpecialFile& special) = 0;

  // Writing. The data folder's files are written by its change
  // (store/folder_change.h) alone, with WriteBeside, SyncFiles and
  // SyncFolder, and its commit record with WriteNew kOnDisk; an export is
  // written with WriteNew kVisible; PELTRANO.ERR is appended to.
  //
  // Writes a temporary file in the same folder, renamed over `path` on
  // Commit, and with kOnDisk the file and the folder synced.
  // Run as root, only through folders reached without a symbolic link that
  // root does not own (75 otherwise, RefusedLinkOnWayTo names it).
  // A file replaced so keeps its permission bits (and its owner and group
  // where the process may set them); one that its owner may not write, or
  // this process may not write, is not replaced (70). A new file gets the
  // folder's owner where OwnerOfNewFile says so, as every file that the
  // program creates does.
  virtual int WriteNew(const std::string& path, Durability durability, std::unique_ptr<OutputStream>& stream) = 0;
  // Creates `path` anew in place, for a file that takes another's place
  // later by a rename (a change's "<name>.NEW"): a file already at the name
  // is removed first, nothing is ever written through a symbolic link, and
  // the file gets the owner, group and permission bits of `modeOf` as
  // WriteNew keeps them (a `modeOf` that may not be replaced is refused
  // here, 70). Commit writes it out and closes it; SyncFiles puts it on the
  // disk.
  virtual int WriteBeside(const std::string& path, const std::string& modeOf,
                          std::unique_ptr<OutputStream>& stream) = 0;
  // Appends directly; Commit only flushes. Only to one of the program's own
  // files as OpenRegularInput opens them (a link of either kind, a third
  // user's file or anything else in its place gives 75): a link in a
  // folder others may write must not make this process append to a file
  // it points at. A missing file is created.
  virtual int OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) = 0;
  virtual int Remove(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Puts the content of each of `paths` (files written earlier) on the
  // disk; the syncs may wait together (the file system then commits them at
  // once). 0 when every one succeeded; otherwise the error of the first of
  // `paths` whose sync failed, and its index in `failed`.
  virtual int SyncFiles(const std::vector<std::string>& paths, std::size_t& failed) = 0;
  // Makes the names in `folder` (renamings, deletions) survive a power cut.
  virtual int SyncFolder(const std::string& folder) = 0;
  // Removes every temporary file that WriteNew left in `directory` for one
  // of the program's own files (".PELTRANO.*.tmp", any letter case),
  // whoever wrote it: called under the data folder's lock, which every
  // writer of the folder holds, so none of them is being written. Returns
  // how many.
  virtual int RemoveTemporaries(const std::string& directory) = 0;
  // Removes the temporary files that an earlier WriteNew of `path` left
  // behind when its process was killed (no live writer holds them), beside
  // `path` in its folder: an export's folder is not the data folder, and
  // its lock does not cover it.
  virtual int RemoveAbandonedTemporariesOf(const std::string& path) = 0;

  // What stands at names.
  //
  // What stands at `path`: 0 and its kind (kMissing only when it does not
  // exist), or the error number that says why it cannot be told.
  virtual int Inspect(const std::string& path, FileKind& kind) = 0;
  // Whether a folder stands at `path`, links followed: a drive's folder and
  // each folder a DOS name passes through may be reached through a link.
  virtual bool IsDirectory(const std::string& path) = 0;
  // The fault of what stands at `path` as one of the program's own files
  // (a symbolic link at its name not followed), for the message of a
  // refused open; kNone for a missing file and for anything else.
  virtual OwnFileFault OwnFileFaultAt(const std::string& path) = 0;
  // When this process writes a file anew only through folders reached
  // without a symbolic link that root does not own (a run as root, see
  // platform/trusted_folder.h): the link on the way to `path` that makes
  // WriteNew refuse it, as far as the path was walked; else empty.
  virtual std::string RefusedLinkOnWayTo(const std::string& path) = 0;
  // The names in a folder, or the error number when it cannot be read.
  virtual int ReadFolder(const std::string& directory, std::vector<std::string>& names) = 0;
  // The path from the root, for naming a file the same way from any folder.
  virtual std::string AbsolutePath(const std::string& path) = 0;
  // Whether two existing paths name one file (also through links).
  virtual bool SameFile(const std::string& first, const std::string& second) = 0;
  // The current directory as a host path, for messages.
  virtual std::string CurrentFolder() = 0;
  // Makes `path` the current directory (the data folder).
  virtual int ChangeDirectory(const std::string& path) = 0;

  // The run's dealings with the host.
  //
  // The files created in a folder of another account and given to it (see
  // OwnerOfNewFile), for the lines that say so; none where the file system
  // creates no files of the host's.
  virtual GivenAwayFiles* GivenAway() = 0;
  // A read of a file that takes longer than the limit fails with 24
  // (device time-out), so that no read holds the run without end.
  virtual void LimitReadTime(ReadTimeLimit limit) = 0;
  // The operating system's cause of the latest failure with this error
  // number of `path` (a host path), or of a file that stands beside it for
  // it (its "<name>.NEW", its temporary file); none where it is not known.
  virtual std::optional<HostCause> HostCauseOf(const std::string& path, int errorNumber) = 0;
};

// The descriptors of new files written beside their old ones (a change's
// "<name>.NEW"), kept open from their writing to the change's SyncFiles,
// by path: each is synced through the descriptor it was written by,
// without opening it again by its name. At most kMost are kept: a change
// of a thousand files would near the process's limit of open files; the
// others are closed, and SyncFiles opens them again as any file.
class KeptForSync {
 public:
  KeptForSync() = default;
  KeptForSync(const KeptForSync&) = delete;
  KeptForSync& operator=(const KeptForSync&) = delete;
  ~KeptForSync();
  // False when `fd` is not kept (the caller closes it).
  bool Keep(const std::string& path, int fd);
  // The descriptor kept for `path`, now the caller's, or -1.
  int Take(const std::string& path);
  void Drop(const std::string& path);

 private:
  static constexpr std::size_t kMost = 256;
  std::unordered_map<std::string, int> fds_;
};

class PosixFileSystem : public FileSystem {
 public:
  int OpenInput(const std::string& path, std::unique_ptr<InputStream>& stream) override;
  int OpenRegularInput(const std::string& path, std::unique_ptr<InputStream>& stream) override;
  int OpenToRead(const std::string& path, std::shared_ptr<OpenFile>& file, SpecialFile& special) override;
  int WriteNew(const std::string& path, Durability durability, std::unique_ptr<OutputStream>& stream) override;
  int WriteBeside(const std::string& path, const std::string& modeOf, std::unique_ptr<OutputStream>& stream) override;
  int OpenAppend(const std::string& path, std::unique_ptr<OutputStream>& stream) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncFiles(const std::vector<std::string>& paths, std::size_t& failed) override;
  int SyncFolder(const std::string& folder) override;
  int RemoveTemporaries(const std::string& directory) override;
  int RemoveAbandonedTemporariesOf(const std::string& path) override;
  int Inspect(const std::string& path, FileKind& kind) override;
  bool IsDirectory(const std::string& path) override;
  OwnFileFault OwnFileFaultAt(const std::string& path) override;
  std::string RefusedLinkOnWayTo(const std::string& path) override;
  int ReadFolder(const std::string& directory, std::vector<std::string>& names) override;
  std::string AbsolutePath(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override;
  std::string CurrentFolder() override;
  int ChangeDirectory(const std::string& path) override;
  GivenAwayFiles* GivenAway() override { return &givenAway_; }
  void LimitReadTime(ReadTimeLimit limit) override { readLimit_ = std::move(limit); }
  std::optional<HostCause> HostCauseOf(const std::string& /*path*/, int /*errorNumber*/) override {
    return std::nullopt;
  }

 private:
  GivenAwayFiles givenAway_;
  ReadTimeLimit readLimit_;  // none until the host gives its clock
  std::unique_ptr<KeptForSync> kept_ = std::make_unique<KeptForSync>();
};

}  // namespace platform
