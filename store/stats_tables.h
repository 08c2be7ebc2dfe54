#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/conference_table.h"
#include "store/folder_change.h"

namespace store {

// The statistics tables of one change of the data folder (a statistics
// run): each monitored user's table is loaded at that user's first call,
// kept in memory from one call to the next and handed to the change at its
// end, so that a run writes each statistics file once, however often its
// user called, and only when the whole run is committed.
//
// Memory stays bounded: once the tables kept pass `budgetBytes` (an
// estimate of what they take), a table that is given back is written to
// its "<name>.NEW" file at once, still inside the change, and read back
// from there at its user's next call.
//
// The run holds the data folder's lock, so the folder's names are read
// once: a user's first call needs no look-up of a file that is not there.
class StatsTables {
 public:
  // A quarter of the 16 MB a run stays under: the estimate leaves out
  // what the allocator adds to each label, and 20 users of 3,000
  // conferences take 9 MB where it says 7.
  static constexpr std::size_t kMemoryBudget = 4 * 1024 * 1024;

  explicit StatsTables(FolderChange& change, std::size_t budgetBytes = kMemoryBudget)
      : change_(change), budgetBytes_(budgetBytes) {}

  // The counts of the statistics file `fileName` (PELTRANO.nnn) as this
  // change has them into `table` (emptied first; its capacity stays): the
  // table kept, the one written early, none for a file the change deletes,
  // else the file on the disk. Take moves a kept table out (it comes back
  // with Give); Read leaves it where it is, and gives the table without
  // what is beyond it (it is only read).
  core::Status Take(const std::string& fileName, ConferenceTable& table);
  core::Status Read(const std::string& fileName, ConferenceTable& table);
  // The table of `fileName` as it is to be written by the change.
  core::Status Give(const std::string& fileName, ConferenceTable&& table);

  // The same for the scan, which counts straight into the table where it
  // is kept: Open makes the table of statistics file number `number`
  // (PELTRANO.nnn) ready for a call, loading it as Take would at the user's
  // first call (`loaded` then says so, and the table has `capacity`), and
  // Close ends the call as Give would (past the budget the table is written
  // early, and no longer kept).
  core::Status Open(std::size_t number, int capacity, ConferenceTable*& table, bool& loaded);
  core::Status Close(std::size_t number);
  // Their common case, for a busy board's every monitored call, inline and
  // without a status built: OpenKept opens a table kept since an earlier
  // call (none when it is not kept: Open then loads it). CloseUngrown closes
  // one that the call added no entry to, and so takes what it took before,
  // which was within the budget: false for any other, which Close closes.
  ConferenceTable* OpenKept(std::size_t number) {
    std::optional<Kept>& kept = kept_[number];
    if (!kept) return nullptr;
    bytesKept_ -= kept->bytes;
    taken_ = {number, kept->bytes, kept->table.size()};
    return &kept->table;
  }
  bool CloseUngrown(std::size_t number) {
    if (!taken_ || taken_->number != number || kept_[number]->table.size() != taken_->entries) return false;
    bytesKept_ += taken_->bytes;
    taken_.reset();
    return true;
  }
  // A table opened for a call that counted nothing and that was loaded
  // for it: no longer kept (no file is written for it).
  void Abandon(std::size_t number);
  bool Keeps(std::size_t number) const { return kept_[number].has_value(); }
  bool Keeps(const std::string& fileName) const { return Keeps(NumberOf(fileName)); }

  // What the change does so far to the statistics file `fileName`.
  FolderChange::State StateOf(const std::string& fileName);
  // The file as it stands on the disk (empty when there is none), which
  // the change replaces only when it is committed: the counts before it.
  core::Status ReadOnTheDisk(const std::string& fileName, ConferenceTable& table);

  // The files of the change, for what a failure of its own names.
  platform::FileSystem& files() const { return change_.files(); }

  // Every table kept, handed to the change to be written, in the order of
  // their file numbers; memory is freed as they go.
  void PutInChange();

 private:
  struct Kept {
    ConferenceTable table;
    std::size_t bytes = 0;
  };
  // What the table's entries from `fromEntry` on take (with the table's
  // own share from 0).
  static std::size_t BytesOf(const ConferenceTable& table, int fromEntry);
  // What a table given back or closed takes now; ends what Take or Open began.
  std::size_t BytesOnReturn(std::size_t number, const ConferenceTable& table);
  static std::size_t NumberOf(const std::string& fileName);
  static std::string FileNameOf(std::size_t number);
  core::Status LoadUnkept(const std::string& fileName, ConferenceTable& table, bool keepBeyond = true);
  // The host name of a statistics file, from the folder's names as read once.
  std::string HostName(const std::string& fileName, bool& exists);

  FolderChange& change_;
  std::size_t budgetBytes_;
  std::vector<std::optional<Kept>> kept_ = std::vector<std::optional<Kept>>(1000);  // by file number
  std::size_t bytesKept_ = 0;
  std::optional<std::unordered_map<std::string, std::string>> names_;  // upper-cased: as it is
  std::unordered_set<std::string> exactNames_;
  struct Taken {
    std::size_t number;
    std::size_t bytes;
    int entries;
  };
  std::optional<Taken> taken_;  // the table out since Take, as it went
};

}  // namespace store
