#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

#include "store/conference_table.h"

namespace store {

// The statistics tables this run saved, by file name, while the run is the
// only writer of its statistics files: a monitored user who calls again
// gets the table back from memory instead of reading and parsing the file
// that was just written. A table is kept only when its file reads back as
// exactly that table (no field holds a double quote, none is longer than a
// field that is read whole), and only so many entries in all, so that the
// memory stays small whatever the log holds.
class KeptTables {
 public:
  static constexpr std::size_t kMaxEntries = 20000;

  // Off forgets every table.
  void SetKeeping(bool keeping);
  // The table as its file now holds it, after a save that succeeded.
  void Keep(const std::string& fileName, const ConferenceTable& table);
  void Forget(const std::string& fileName);
  // The kept table for the file into `table`, when one of its capacity is
  // kept; false when none is.
  bool Restore(const std::string& fileName, ConferenceTable& table) const;

 private:
  bool keeping_ = false;
  std::size_t entries_ = 0;
  std::unordered_map<std::string, ConferenceTable> tables_;
};

}  // namespace store
