#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "store/pair_file.h"

namespace store {

// Faults worth the sysop's attention that do not end the run, each said
// once at its end (on standard error, after the screen). Whatever notes
// one is handed it; the entry point says them.
class RunNotes {
 public:
  void NoteOnce(const std::string& note) {
    if (std::find(notes_.begin(), notes_.end(), note) == notes_.end()) notes_.push_back(note);
  }
  // A file of more entries than its table holds: which, and the line of
  // PELTRANO.DAT whose limit it exceeds (2 users, 3 a user's conferences,
  // 4 all conferences).
  void NoteBeyondLimit(const std::string& fileName, int beyondCount, int capacity, int datLine) {
    if (beyondCount > 0) NoteOnce(BeyondLimitNote(fileName, capacity + beyondCount, capacity, datLine));
  }

  std::vector<std::string>::const_iterator begin() const { return notes_.begin(); }
  std::vector<std::string>::const_iterator end() const { return notes_.end(); }
  bool empty() const { return notes_.empty(); }

 private:
  std::vector<std::string> notes_;
};

}  // namespace store
