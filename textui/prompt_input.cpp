#include "textui/prompt_input.h"

#include <utility>
#include <vector>

#include "core/interaction.h"
#include "core/text.h"
#include "platform/host.h"

namespace textui {
namespace {

using platform::Key;

constexpr std::size_t kMaxTyped = 255;

bool Storable(unsigned char key) { return key >= 32 || key == '\t'; }

}  // namespace

core::Result<std::string> PromptInput(platform::Host& host, const std::string& prompt) {
  platform::Console& console = host.console();
  platform::Display& display = host.display();
  console.Write(prompt + "? ");
  std::string typed;
  // Where each echoed character was written, so that removing it blanks the
  // right cell even when the echo ran on to the next row.
  std::vector<std::pair<int, int>> echoAt;
  auto removeLast = [&] {
    auto [row, column] = echoAt.back();
    echoAt.pop_back();
    typed.pop_back();
    if (row < 1) return;  // scrolled off the top of the screen
    console.Locate(row, column);
    console.Write(" ");
    console.Locate(row, column);
  };
  for (;;) {
    display.Changed();
    core::Result<Key> waited = core::WaitKey(host);
    if (!waited.ok()) return waited.status();
    Key key = *waited;
    if (key == Key::kEnter) break;
    if (key == Key::kBackspace || key == Key::kLeft) {
      if (!typed.empty()) removeLast();
    } else if (key == Key::kEsc) {
      while (!typed.empty()) removeLast();
    } else if (!key.extended() && Storable(key.character) && typed.size() < kMaxTyped) {
      char c = static_cast<char>(key.character);
      bool scrolls = console.Row() == platform::kScreenRows && console.Column() == platform::kScreenColumns;
      echoAt.emplace_back(console.Row(), console.Column());
      typed += c;
      console.Write(std::string(1, c));
      // The echo filled the bottom right cell and scrolled the screen: what
      // was echoed before now stands one row higher.
      if (scrolls)
        for (auto& at : echoAt) --at.first;
    }
  }
  console.LineEnd();
  display.Changed();
  return core::FirstItemOfLine(typed);
}

}  // namespace textui
