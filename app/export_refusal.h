#pragma once
#include <optional>

#include "core/refusal.h"
#include "platform/host.h"
#include "stats/run_settings.h"

namespace app {

// Why one of the run's exports is refused, none when none is; asked once
// PCBOARD.DAT is read, before the data folder is touched. An export never
// replaces one of the program's own files. Nor what the run reads:
// PCBOARD.DAT and the caller log it names belong to the BBS, and
// --csv=/srv/bbs/PCB/CALLER would lose the log. Nor another export: the
// second would silently take the first one's place. Nor, run as root, a
// path through a symbolic link that root does not own.
std::optional<core::Refusal> ExportRefusal(platform::Host& host, const stats::RunSettings& settings);

}  // namespace app
