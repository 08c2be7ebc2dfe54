// The program's pair files as a damaged disk or a hand edit may leave them:
// the same bytes loaded as PELTRANO.LST, PELTRANO.CNF and a statistics file.
// Each table holds the file's lines as the reference rules read them, never
// more than its capacity; a failed read is the failure that ends the
// program; and a statistics table written back reads back as written.
#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"
#include "fuzz/fuzz_host.h"
#include "store/conference_totals.h"
#include "store/folder_change.h"
#include "store/folder_tables.h"
#include "store/pair_file.h"
#include "store/stats_tables.h"
#include "store/user_list.h"
#include "store/user_stats.h"
#include "tests/support/unheld_change.h"

using fuzzsupport::Finding;

namespace {

struct Entry {
  std::string first, second;
  bool operator==(const Entry&) const = default;
};

struct Expected {
  std::vector<Entry> entries;
  bool failed = false;
};

Expected ReferenceTable(const fuzzsupport::FuzzedFile& file, int capacity) {
  fuzzsupport::ReferenceReader reader(file.content, file.failAt);
  Expected expected;
  while (!reader.AtEnd() && static_cast<int>(expected.entries.size()) < capacity) {
    Entry entry;
    if (!reader.ReadPair(entry.first, entry.second)) {
      expected.failed = true;
      break;
    }
    expected.entries.push_back(entry);
  }
  // The lines beyond the table are read too, to be written back.
  if (!expected.failed && !reader.AtEnd() && !reader.SkipRest()) expected.failed = true;
  return expected;
}

// The field as it reads back after being written.
std::string AsWrittenAndRead(const std::string& text) { return store::StoredText(text); }

void Setup(fuzzsupport::FuzzFileSystem& files, const fuzzsupport::FuzzedFile& file, const std::string& name, int limit,
           store::FolderTables& run) {
  files.Plant(name, file);
  run.startDateFile.maxUsers = run.startDateFile.maxUserConferences = run.startDateFile.maxTotalConferences = limit;
  run.CreateTables();
}

template <typename Table>
void Compare(const Expected& expected, const Table& table, int count) {
  if (count != static_cast<int>(expected.entries.size())) Finding();
  for (int i = 0; i < count; ++i)
    if (!(table(i) == expected.entries[static_cast<std::size_t>(i)])) Finding();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int limit = 1 + data[0] % 48;
  auto file = fuzzsupport::FuzzedFile::From(data + 1, size - 1);
  Expected expected = ReferenceTable(file, limit);

  // PELTRANO.LST and PELTRANO.CNF: a failed read is fatal.
  for (bool list : {true, false}) {
    platform::Host host;
    auto& files = fuzzsupport::InstallFuzzHost(host);
    store::FolderTables s;
    Setup(files, file, list ? "PELTRANO.LST" : "PELTRANO.CNF", limit, s);
    core::Status loaded = list ? s.users.Load(files).status() : store::LoadConferenceTotals(files, s.conferenceTotals);
    bool fatal = !loaded.ok();
    if (fatal && (loaded.givenUp() || loaded.failure().location != (list ? 210 : 250))) Finding();
    if (fatal != expected.failed) Finding();
    if (fatal) continue;
    if (list)
      Compare(
          expected,
          [&](int i) {
            return Entry{s.users[i].name, s.users[i].fileNumber};
          },
          s.users.size());
    else
      Compare(
          expected,
          [&](int i) {
            return Entry{s.conferenceTotals[i].label, s.conferenceTotals[i].CountField()};
          },
          s.conferenceTotals.size());
  }

  // A statistics file: a failed read is fatal too (a table read short
  // would be saved over the file).
  platform::Host host;
  auto& files = fuzzsupport::InstallFuzzHost(host);
  store::FolderTables run;
  Setup(files, file, "PELTRANO.001", limit, run);
  store::UserStats user{store::ConferenceTable(limit), {}, false};
  const store::ConferenceTable& confs = user.counts;
  if (core::Status loaded = store::LoadUserStats(files, user, "PELTRANO.001"); !loaded.ok()) {
    if (!expected.failed || loaded.givenUp() || loaded.failure().location != 230) Finding();
    return 0;
  }
  if (expected.failed) Finding();
  Compare(
      expected,
      [&](int i) {
        return Entry{confs[i].label, confs[i].CountField()};
      },
      confs.size());

  // Written back and read again, every entry survives (in its stored form,
  // where the format cannot hold a text).
  Expected written;
  for (const store::Conference& entry : confs)
    written.entries.push_back({AsWrittenAndRead(entry.label), AsWrittenAndRead(entry.CountField())});
  {
    store::FolderChange change(files, testsupport::UnheldKey());
    store::StatsTables tables(change);
    if (!store::SaveUserStats(user, &tables).ok()) Finding();
    tables.PutInChange();
    if (!change.Commit().ok()) Finding();
  }
  // What was just written and committed reads back.
  if (!store::LoadUserStats(files, user, "PELTRANO.001").ok()) Finding();
  Compare(
      written,
      [&](int i) {
        return Entry{confs[i].label, confs[i].CountField()};
      },
      confs.size());
  return 0;
}
