// A line typed at a prompt, keys of every kind in any order: the result is
// the first item of the line as the keys built it, at most 255 characters
// are kept, and the screen shows exactly what is kept.
#include <cstdint>
#include <string>

#include "core/interaction.h"
#include "core/text.h"
#include "fuzz/fuzz_host.h"
#include "platform/host.h"
#include "textui/prompt_input.h"

using fuzzsupport::Finding;

namespace {

// The line the keys build: Enter ends it, Backspace and Left remove the
// last character, Esc everything, other extended and control keys nothing.
std::string TypedLine(const std::string& keys, std::size_t& longest) {
  std::string typed;
  longest = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    unsigned char key = keys[i];
    if (key == 0) {
      if (i + 1 < keys.size() && keys[++i] == 75 && !typed.empty()) typed.pop_back();
      continue;
    }
    if (key == 13) break;
    if (key == 8) {
      if (!typed.empty()) typed.pop_back();
    } else if (key == 27) {
      typed.clear();
    } else if ((key >= 32 || key == '\t') && typed.size() < 255) {
      typed += static_cast<char>(key);
      longest = std::max(longest, typed.size());
    }
  }
  return typed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string keys(reinterpret_cast<const char*>(data) + 2, size - 2);
  platform::Host host;
  fuzzsupport::InstallFuzzHost(host, keys);
  platform::Console& console = host.console();
  // The first two bytes place the prompt, so that the echo meets the right
  // edge and the bottom of the screen.
  int row = 1 + data[0] % 25, column = 1 + data[1] % 80;
  console.Locate(row, column);
  // The screen as the last key before Enter left it.
  int cursorCell = -1;
  std::string screen;
  fuzzsupport::InstalledKeys(host).beforeEnter = [&] {
    if (cursorCell >= 0) return;
    cursorCell = (console.Row() - 1) * 80 + (console.Column() - 1);
    for (int cell = 0; cell < 25 * 80; ++cell)
      screen += static_cast<char>(platform::VideoBuffer::CharacterOf(host.video().Get(1 + cell / 80, 1 + cell % 80)));
  };
  core::Result<std::string> typedIn = textui::PromptInput(host, "Name");
  // The keys end with Enter: the prompt never runs out of them.
  if (!typedIn.ok()) Finding();
  std::string result = typedIn.ok() ? *typedIn : std::string();

  std::size_t longest = 0;
  std::string typed = TypedLine(keys, longest);
  if (result != core::FirstItemOfLine(typed)) Finding();
  if (console.Row() < 1 || console.Row() > 25 || console.Column() < 1 || console.Column() > 80) Finding();
  // The kept characters stand just before the cursor, scrolled or not.
  if (cursorCell < 0) Finding();
  if (typed.size() <= static_cast<std::size_t>(cursorCell) &&
      screen.substr(cursorCell - typed.size(), typed.size()) != typed)
    Finding();
  // Where nothing scrolled, they stand after "Name? " and the cells of
  // removed ones are blank again.
  int start = (row - 1) * 80 + (column - 1) + 6;
  if (start + 256 < 24 * 80) {
    for (std::size_t i = 0; i < longest; ++i) {
      int cell = start + static_cast<int>(i);
      unsigned char shown = platform::VideoBuffer::CharacterOf(host.video().Get(1 + cell / 80, 1 + cell % 80));
      unsigned char wanted = i < typed.size() ? typed[i] : ' ';
      if (shown != wanted) Finding();
    }
  }
  return 0;
}
