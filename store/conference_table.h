#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/status.h"
#include "core/text.h"
#include "store/pair_file.h"

namespace store {

// One conference of a table: its label and the messages counted under it.
struct Conference {
  std::string label;
  core::Number count = 0;
  // The count's text as a hand-edited file spelt it ("7", "", " 007"),
  // kept while the count is unchanged so that the file is written back as
  // it was; none when it is the count text of `count`.
  std::optional<std::string> countAsRead;

  // The count as the pair file holds it.
  std::string CountField() const { return countAsRead ? *countAsRead : core::CountText(count); }
  // The same, in `room` when it is the count text (which then needs no
  // string of its own).
  std::string_view CountField(core::CountTextRoom& room) const {
    return countAsRead ? std::string_view(*countAsRead) : core::CountText(count, room);
  }
};

// A table of conferences with their message counts (a user's statistics
// file, the totals of PELTRANO.CNF): entries numbered from 0 in the order their
// conferences were first met, at most `capacity` of them.
class ConferenceTable {
 public:
  explicit ConferenceTable(int capacity = 0) : capacity_(capacity) {}

  int capacity() const { return capacity_; }
  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  const Conference& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }
  std::vector<Conference>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Conference>::const_iterator end() const { return entries_.end(); }

  // The index of the label's entry, or -1.
  int Find(const std::string& label) const;
  // One message under the label: its entry gains one, or a new entry with a
  // count of 1 is appended while the table has room; a full table takes no
  // new conference. The entry's label is the label as its file stores it
  // (StoredText).
  void CountMessage(const std::string& label);
  // One message more in the entry at `index`, as CountMessage counts it.
  void CountAt(int index) {
    Conference& entry = entries_[static_cast<std::size_t>(index)];
    entry.count = core::SaturatingAdd(entry.count, 1);
    entry.countAsRead.reset();
  }
  // Appends an entry as it is (loading, tests); false when the table is full.
  bool Append(Conference entry);
  void Clear() {
    entries_.clear();
    beyond_.clear();
    beyondCount_ = 0;
    beyondDropped_ = false;
  }
  // Entries of the file beyond the table's capacity: not used, but written
  // back by Save after the table's own, exactly as they were read.
  int beyondCount() const { return beyondCount_; }

  // Larger count first: a Shell sort with halving gaps and a strict
  // comparison. Equal counts are never swapped with each other, and where
  // they end up is fixed by exactly this procedure, so the report's order
  // of ties depends on it.
  void SortByCount();

  // The entries with these labels first, in this order, then the others in
  // the order they stand (the order in which a run with /I first met them).
  void OrderAs(const std::vector<std::string>& labels);

  // The table emptied, then filled from the pair file (label, count text)
  // with as many entries as it has room for; the rest kept aside. False when
  // the file does not exist; any other failure is returned (ReadPairFile).
  // With `keepBeyond` false the entries beyond are only counted, for a
  // table that is only read (the report): it is then never saved.
  core::Result<bool> Load(platform::FileSystem& files, const std::string& dosName, int location, int openLocation,
                          bool keepBeyond = true);
  // The table as its pair file holds it: counts as count text, then the
  // entries beyond it.
  std::string Text() const;
  // The same text, to `out` a piece at a time: the entries beyond (up to
  // 3 MiB) are never copied.
  void WriteTo(platform::OutputStream& out) const;
  // The same table without what is beyond it, for reading only.
  ConferenceTable WithoutBeyond() const;
  const std::string& beyondText() const { return beyond_; }

 private:
  std::vector<Conference> entries_;
  int capacity_ = 0;
  std::string beyond_;
  int beyondCount_ = 0;
  bool beyondDropped_ = false;  // not kept (WithoutBeyond, Load): never to be saved
};

}  // namespace store
