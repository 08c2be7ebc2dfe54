#pragma once
// A program in a terminal of tmux, on a tmux server of its own (its socket
// beside the test's folder), for tests that type at the menu as a sysop
// does and read the screen back. The pane stays after the program ends,
// with its last screen. (Its exit status is not to be had from tmux 3.3
// here: the server started from a test does not always reap the program,
// and pane_dead_status then stays empty.)
#include <string>
#include <vector>

namespace testsupport {

std::string TmuxSkipReason();  // empty when tmux is installed

class TmuxSession {
 public:
  // Starts `argv` in `dir` in a terminal of `columns` x `rows`.
  TmuxSession(const std::string& dir, const std::vector<std::string>& argv, int columns = 80, int rows = 25);
  ~TmuxSession();  // the server ends, and the program with it
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string Screen() const;
  bool Ended() const;
  // Until `text` is on the screen: false when the program ended first or
  // `seconds` passed (TimedOut then tells).
  bool WaitFor(const std::string& text, double seconds = 10);
  // Until the program ends: false when it is still running after `seconds`.
  bool WaitForEnd(double seconds = 10);
  bool TimedOut() const { return timedOut_; }
  void Keys(const std::vector<std::string>& names) const;  // tmux's key names: "Enter", "Escape", "Down"
  void Type(const std::string& text) const;                // literally

 private:
  std::string Tmux(std::vector<std::string> arguments) const;
  std::string socket_;
  bool timedOut_ = false;
};

}  // namespace testsupport
