// Tables of arbitrary texts written by the program and read back: the fuzz
// bytes, split at each byte 0xFE, are the label and count texts of a
// conference table. PELTRANO.CNF saved and loaded must give every text in
// its stored form, with no entry lost or added, and saving that again must
// write the same bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "fuzz/fuzz_host.h"
#include "store/conference_totals.h"
#include "store/folder_change.h"
#include "store/pair_file.h"
#include "tests/support/unheld_change.h"

using fuzzsupport::Finding;

// PELTRANO.CNF written from the table by a change of its own, put in place.
static bool SavedNow(const store::ConferenceTable& table, platform::FileSystem& files) {
  store::FolderChange change(files, testsupport::UnheldKey());
  store::SaveConferenceTotals(table, change);
  return change.Commit().ok();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFE)
      texts.emplace_back();
    else
      texts.back() += static_cast<char>(data[i]);
  }
  int count = static_cast<int>(texts.size() / 2);
  if (count > 40) count = 40;

  platform::Host host;
  auto& files = fuzzsupport::InstallFuzzHost(host);
  store::ConferenceTable table(40);
  for (int e = 0; e < count; ++e) {
    const std::string& countText = texts[static_cast<std::size_t>(2 * e + 1)];
    core::Number value = core::CountValue(countText);
    std::optional<std::string> asRead;
    if (countText != core::CountText(value)) asRead = countText;
    table.Append({texts[static_cast<std::size_t>(2 * e)], value, asRead});
  }
  if (!SavedNow(table, files)) Finding();
  std::string first = files.ContentOf("PELTRANO.CNF").value_or("");

  if (!store::LoadConferenceTotals(files, table).ok()) Finding();
  if (table.size() != count) Finding();
  for (int e = 0; e < count && e < table.size(); ++e) {
    if (table[e].label != store::StoredText(texts[static_cast<std::size_t>(2 * e)])) Finding();
    if (table[e].CountField() != store::StoredText(texts[static_cast<std::size_t>(2 * e + 1)])) Finding();
  }
  if (!SavedNow(table, files)) Finding();
  if (files.ContentOf("PELTRANO.CNF").value_or("") != first) Finding();
  return 0;
}
