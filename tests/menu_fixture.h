#pragma once
// A menu session in process: PCBOARD.DAT naming C:\PCB\CALLER, an optional
// PELTRANO.LST, scripted keys; the program runs until it ends or the keys run
// out (the menu is then waiting for the next key).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/locations.h"
#include "core/text.h"
#include "store/user_list.h"
#include "support/fake_host.h"
#include "support/pcboard_dat.h"

namespace menutest {

constexpr const char* kEnter = "\r";
constexpr platform::Key kEsc = platform::Key::kEsc;
constexpr int kUp = 72;
constexpr int kDown = 80;
constexpr int kLeft = 75;
constexpr int kF1 = 59;

// The end of a session: the program's exit status, or kWaiting when the
// script ran out while the program waited for a key.
constexpr int kWaiting = -1;

inline std::string PcbDat() { return testsupport::PcboardDat({{30, "C:\\PCB\\CALLER"}}); }

// "\"NAME\",\"001\"\r\n" for each name, numbered from 1.
inline std::string ListFile(const std::vector<std::string>& names) {
  std::string text;
  int number = 0;
  for (const auto& name : names) {
    text += "\"" + name + "\",\"" + core::ThreeDigits(++number) + "\"\r\n";
  }
  return text;
}

inline std::vector<std::string> NumberedNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("USER " + std::to_string(i));
  return names;
}

// Records each pause with the status line (row 23) as it stood then, so a
// message that a pause keeps on screen can be read back.
class PausesWithStatusLine : public platform::Pauser {
 public:
  explicit PausesWithStatusLine(const platform::Host& host) : host_(host) {}
  struct Pause {
    int seconds;
    std::string statusLine;
  };
  std::vector<Pause> pauses;
  void PauseSeconds(int seconds) override {
    std::string row;
    for (int column = 1; column <= 80; ++column)
      row += static_cast<char>(platform::VideoBuffer::CharacterOf(host_.video().Get(23, column)));
    pauses.push_back({seconds, row});
  }
  // The pause whose status line holds the text, or nullptr.
  const Pause* With(const std::string& text) const {
    for (const auto& pause : pauses)
      if (pause.statusLine.find(text) != std::string::npos) return &pause;
    return nullptr;
  }

 private:
  const platform::Host& host_;
};

struct MenuSession {
  testsupport::FakeHost host;
  app::Invocation invocation{host.machine};  // the session's, as the program left it

  // With a user limit, PELTRANO.DAT is written with it (start date 12-01-2026).
  explicit MenuSession(const std::vector<std::string>& names = {}, int userLimit = 0) {
    host.WriteFile("PCBOARD.DAT", PcbDat());
    if (userLimit > 0)
      host.WriteFile("PELTRANO.DAT", "12-01-2026\r\n " + std::to_string(userLimit) + " \r\n 40 \r\n 40 \r\n");
    if (!names.empty()) host.WriteFile("PELTRANO.LST", ListFile(names));
  }
  // Replaces the fake host's pauser (whose pointer in `host` is then stale).
  PausesWithStatusLine* WatchPauses() {
    auto pauser = std::make_unique<PausesWithStatusLine>(host.machine);
    PausesWithStatusLine* watched = pauser.get();
    host.machine.services().pauser = std::move(pauser);
    host.pauser = nullptr;
    return watched;
  }
  void Type(const std::string& text) { host.keys->Type(text); }
  void Key(platform::Key key) { host.keys->keys.push_back(key); }
  void Extended(int scanCode) { host.keys->Extended(scanCode); }
  // Moves the bar from item 1 to item n and chooses it.
  void Choose(int item) {
    for (int i = 1; i < item; ++i) Extended(kDown);
    Type(kEnter);
  }

  // The menu waited for a key after the script ran out: the session ends
  // there, and nothing of that end is reported.
  int Run() {
    core::Result<core::RunOutcome> ended = app::RunToTheEnd({"/F=PCBOARD.DAT", "/M"}, invocation);
    if (!ended.ok() && !ended.status().givenUp() && ended.status().failure().location == core::loc::kKeyboard)
      return kWaiting;
    return app::EndTheRun(std::move(ended), invocation).exitStatus;
  }

  // PELTRANO.LST as the session left it, read into a list of `capacity`
  // positions: every name the session places is saved before it is shown.
  store::UserList SavedList(int capacity = 999) {
    store::UserList users(capacity);
    EXPECT_TRUE(users.Load(host.machine.files()).ok());
    return users;
  }
  // The start date as PELTRANO.DAT holds it.
  std::string SavedStartDate() const { return host.ReadFile("PELTRANO.DAT").substr(0, 10); }

  std::string Text(int row, int from, int length) const { return host.ScreenText(row, from, from + length - 1); }
  // The row of the menu window that carries the highlight bar, or 0.
  int BarRow() const {
    for (int row = 5; row <= 12; ++row)
      if (host.AttrAt(row, 11) == 112 && host.AttrAt(row, 68) == 112) return row;
    return 0;
  }
};

}  // namespace menutest
