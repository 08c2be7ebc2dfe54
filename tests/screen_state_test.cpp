// The drawing that goes on where the cursor stands, or in the colours an
// earlier drawing left, because that is where and how the program has
// always shown it (docs/screen-state.md): each place held cell for cell.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/lock_file.h"
#include "support/faulty_file_system.h"
#include "support/run_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::FaultyFileSystem;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::LogOf;
using testsupport::MessageLine;
using testsupport::RunHost;

constexpr unsigned char Attr(int foreground, int background) {
  return static_cast<unsigned char>((foreground & 15) | ((background & 7) << 4));
}

const std::string kList = "\"ANN LEE\",\"001\"\r\n";

// The text from a place on, running on to the next row past column 80 as
// the console writes it, and the colours of each of its cells.
void ExpectShownAt(const testsupport::FakeHost& host, int row, int column, const std::string& text,
                   unsigned char attribute, const std::string& what) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int cell = (row - 1) * 80 + (column - 1) + static_cast<int>(i);
    int r = cell / 80 + 1, c = cell % 80 + 1;
    ASSERT_EQ(host.CharAt(r, c), static_cast<unsigned char>(text[i])) << what << ", row " << r << ", column " << c;
    ASSERT_EQ(host.AttrAt(r, c), attribute) << what << ", row " << r << ", column " << c;
  }
}

// The caller log's "Unavailable" follows start-up's last text, "Reading
// Peltrano.Lst file ..Done!", at the start of the next row and in the
// status line's colours, over the run screen drawn since.
TEST(ScreenState, TheUnavailableLineFollowsStartUpsLastText) {
  const std::string line = "CALLER Unavailable.  Program aborted. [Could be LOCKED].";
  RunHost host(kList);
  ASSERT_EQ(host.Run(""), 1);  // no caller log
  ASSERT_EQ(host.outcome.ErrorLines().front(), line);
  ExpectShownAt(host, 24, 1, line, Attr(15, 1), "the line");
  EXPECT_EQ(host.AttrAt(23, 1), 144);  // the run screen's backdrop, ColourAttribute(0, 9)
}

// A failure that ends the scan is shown where the scan's status line left
// the cursor (the start of row 24), in the colours it last wrote in: the
// labels' before any caller was shown, the values' after.
TEST(ScreenState, AFailureInTheScanFollowsTheScansStatusLine) {
  struct Case {
    const char* what;
    std::string log;
    unsigned char attribute;
  } cases[] = {
      {"no caller shown", LogOf({kSeparatorLine, kSeparatorLine, kSeparatorLine}), Attr(13, 9)},
      {"a caller shown", LogOf({kSeparatorLine, CallerLine("SOMEONE ELSE"), MessageLine("A"), kSeparatorLine}),
       Attr(14, 9)},
  };
  for (const auto& c : cases) {
    RunHost host(kList);
    FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kRead, "CALLER", 57, c.log.size() - 4);
    ASSERT_EQ(host.Run(c.log), 1) << c.what;
    ASSERT_EQ(host.outcome.ErrorLines().front(), "Program Aborted; See PELTRANO.ERR for details.") << c.what;
    EXPECT_EQ(host.ScreenText(23, 1, 20), " Reading line number") << c.what;
    ExpectShownAt(host, 24, 1, host.outcome.ErrorLines().front(), c.attribute, c.what);
  }
}

// Start-up clears the screen in the console's colours: its first ones (7
// on 0), or those the wait for the folder's lock left on the status line
// (15 on 1). The run screen covers all but row 25, which keeps them.
TEST(ScreenState, StartUpClearsTheScreenInTheColoursTheConsoleHas) {
  for (bool waited : {false, true}) {
    RunHost host(kList);
    auto timer = std::make_unique<testsupport::ManualTimer>();
    testsupport::ManualTimer* manual = timer.get();
    host.machine.services().clock = std::move(timer);
    host.clock = manual;
    std::unique_ptr<platform::LockFile> otherRun;
    if (waited) {
      ASSERT_EQ(platform::LockFile::TryLock("PELTRANO.LCK", otherRun).outcome, platform::LockFile::Outcome::kAcquired);
      manual->onSleep = [&] {
        if (manual->now >= 2000) otherRun.reset();
      };
    }
    ASSERT_EQ(host.Run(LogOf({CallerLine("ANN LEE"), MessageLine("A"), kLogoffLine})), 0) << waited;
    EXPECT_EQ(manual->now > 0, waited);
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(host.AttrAt(25, column), waited ? Attr(15, 1) : Attr(7, 0)) << waited << ", column " << column;
  }
}

}  // namespace
