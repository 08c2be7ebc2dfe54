#include "core/interaction.h"

#include <utility>
#include <vector>

#include "core/error_trap.h"
#include "core/locations.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace core {
namespace {

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr char kLeftScanCode = 75;
constexpr std::size_t kMaxTyped = 255;

bool Storable(unsigned char key) { return key >= 32 || key == '\t'; }

}  // namespace

std::string WaitKey() {
  platform::Host& host = platform::TheHost();
  host.display().Flush();
  CheckInterrupt();
  std::string key = host.keys().ReadKey();
  CheckInterrupt();
  // No key and no signal: there is no keyboard to wait for, and waiting
  // again would wait for ever.
  if (key.empty()) RaiseError(platform::err::kDeviceTimeout, loc::kKeyboard);
  return key;
}

std::string FirstItemOfLine(const std::string& line) {
  std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string::npos) return {};
  if (line[start] == '"') {
    std::size_t close = line.find('"', start + 1);
    return line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  std::size_t comma = line.find(',', start);
  return line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

std::string PromptInput(const std::string& prompt) {
  platform::Console& console = platform::TheHost().console();
  platform::Display& display = platform::TheHost().display();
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
    std::string key = WaitKey();
    bool extended = key.size() == 2 && key[0] == 0;
    if (extended) {
      if (key[1] == kLeftScanCode && !typed.empty()) removeLast();
      continue;
    }
    char c = key[0];
    if (c == kEnter) break;
    if (c == kBackspace) {
      if (!typed.empty()) removeLast();
    } else if (c == kEsc) {
      while (!typed.empty()) removeLast();
    } else if (Storable(static_cast<unsigned char>(c)) && typed.size() < kMaxTyped) {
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
  return FirstItemOfLine(typed);
}

void PauseSeconds(int seconds) {
  platform::TheHost().display().Flush();
  platform::TheHost().pauser().PauseSeconds(seconds);
  CheckInterrupt();
}

void Beep() { platform::TheHost().bell().Beep(); }

}  // namespace core
