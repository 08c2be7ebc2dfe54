// Tables of arbitrary texts written by the program and read back: the fuzz
// bytes, split at each byte 0xFE, are the label and count texts of a
// conference table. PELTRANO.CNF saved and loaded must give every text in
// its stored form, with no entry lost or added, and saving that again must
// write the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "fuzz/fuzz_host.h"
#include "store/global_conf.h"
#include "store/pair_file.h"

using fuzzsupport::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFE) texts.emplace_back();
    else texts.back() += static_cast<char>(data[i]);
  }
  int count = static_cast<int>(texts.size() / 2);
  if (count > 40) count = 40;

  auto& files = fuzzsupport::InstallFuzzHost();
  core::ProgramState& s = core::State();
  s.MaxUsers = s.MaxUserConfs = s.MaxGlobalConfs = 40;
  core::CreateTables();
  s.GlobalConfCount = count;
  for (int e = 1; e <= count; ++e) s.GlobalConf[e] = {texts[2 * e - 2], texts[2 * e - 1]};
  store::SaveGlobalConf();
  std::string first = files.files["PELTRANO.CNF"].content;

  store::LoadGlobalConf();
  if (s.GlobalConfCount != count) Finding();
  for (int e = 1; e <= count && e <= s.GlobalConfCount; ++e) {
    if (s.GlobalConf[e].label != store::StoredText(texts[2 * e - 2])) Finding();
    if (s.GlobalConf[e].count != store::StoredText(texts[2 * e - 1])) Finding();
  }
  store::SaveGlobalConf();
  if (files.files["PELTRANO.CNF"].content != first) Finding();
  return 0;
}
