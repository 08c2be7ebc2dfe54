#pragma once
#include <string>
#include <vector>

#include "core/run_outcome.h"
#include "core/status.h"
#include "platform/host.h"
#include "stats/run_settings.h"
#include "store/run_notes.h"
#include "store/user_list.h"
#include "textui/window_state.h"

namespace app {

// Runs the program on its arguments on the host given, inside the one
// error trap: the plan (every refusal of the command line and the inputs,
// with the data folder untouched), the data folder opened (its locks, what
// an earlier run left, the tables), then the menu or the statistics run.
// Returns the exit status and the lines that end the program.
core::RunOutcome RunProgram(platform::Host& host, const std::vector<std::string>& arguments);
// What one invocation keeps from its start to its end, each part handed
// on its own to what uses it: the host it runs on, the settings its plan
// fixes, the notes said at its end, and the windows open on the screen.
struct Invocation {
  explicit Invocation(platform::Host& machine) : host(machine) {}
  platform::Host& host;
  stats::RunSettings settings;
  store::RunNotes notes;
  textui::WindowStack windows;
};

// The same with the invocation owned by the caller, who can look at it
// afterwards (tests).
core::RunOutcome RunProgram(const std::vector<std::string>& arguments, Invocation& invocation);

// RunProgram's two halves, for a caller that looks at a failure before it
// is reported (the tests whose scripted keyboard runs out): the run to how
// it ends, or to the failure that ends it; then the end reported, with the
// entry of PELTRANO.ERR for a failure and the run's notes.
core::Result<core::RunOutcome> RunToTheEnd(const std::vector<std::string>& arguments, Invocation& invocation);
core::RunOutcome EndTheRun(core::Result<core::RunOutcome> ended, Invocation& invocation);

// Start-up's PELTRANO.LST into the list, with its progress on the status
// line; "Done!" and a pause only when the file was there.
// `keepBeyond`: the lines beyond the list's table are kept, for a list
// that may be saved (the menu).
core::Status LoadUserList(platform::Host& host, store::UserList& users, bool keepBeyond = true);

}  // namespace app
