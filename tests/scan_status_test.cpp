// The scan's status line drawn only when it will be seen: whenever the
// screen is looked at (a presenter's frame, the end of the run, fatal ends
// included), it is cell for cell the screen of drawing every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/run_fixture.h"

namespace {

using testsupport::CallerLine;
using testsupport::FaultyFileSystem;
using testsupport::kLogoffLine;
using testsupport::kSeparatorLine;
using testsupport::MessageLine;
using testsupport::RecordingDisplay;
using testsupport::RunHost;

// A monitored name long enough to run under "OPEN  " and "CLOSED".
const std::string kLongMonitoredName = "MONITORED CALLER WITH A VERY LONG NAME";  // 38 characters
const std::string kList = "\"ANN LEE\",\"001\"\r\n\"BOB KING\",\"002\"\r\n\"" + kLongMonitoredName + "\",\"003\"\r\n";
const std::string kDat = "12-01-2026\r\n 10 \r\n 10 \r\n 10 \r\n";
const std::string kLongName = "CHRISTOPHER ALEXANDER MONTGOMERY III";  // 36 characters
const std::string kLongerName = std::string(50, 'W');

// Calls of monitored and other callers; names longer than their 24 places
// followed by shorter ones, one of them running under the user file's
// state; a name holding a backspace, which the console acts on.
std::string Log() {
  std::vector<std::string> lines;
  auto call = [&](const std::string& name, int messages) {
    lines.push_back(kSeparatorLine);
    lines.push_back(CallerLine(name));
    for (int i = 0; i < messages; ++i) lines.push_back(MessageLine(i % 2 ? "FIDONET" : "MAIN BOARD"));
    lines.push_back(kLogoffLine);
  };
  call("CAROL WHITE", 2);
  call(kLongName, 1);
  call("ANN LEE", 3);
  call("DAN", 0);
  call(kLongerName, 2);
  call("BOB KING", 1);
  call("EVE\bN", 1);
  call(kLongMonitoredName, 1);
  call("ANN LEE", 2);
  lines.push_back(CallerLine("FRANK LONGNAME-SMITHSON JUNIOR"));  // the last call has no logoff
  lines.push_back(MessageLine("RIME"));
  std::string log;
  for (const std::string& line : lines) log += line + "\r\n";
  return log;
}

struct Ending {
  const char* what;
  int status;
  std::function<void(platform::Host&)> arrange;  // faults, installed before the run
};

const Ending kEndings[] = {
    {"the end of the log", 0, [](platform::Host&) {}},
    {"a read failure of the caller log", 1,
     [](platform::Host& host) {
       FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kRead, "CALLER", 57, 700);
     }},
    {"a statistics file that cannot be written", 1,
     [](platform::Host& host) {
       FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kCommit, "PELTRANO.002", 61);
     }},
    {"a signal", 128 + SIGTERM,
     [](platform::Host& host) {
       FaultyFileSystem::Install(host)->SignalAt(FaultyFileSystem::Op::kWriteNew, "PELTRANO.002", SIGTERM);
     }},
};

struct Seen {
  int status;
  RecordingDisplay::Frame last;
  std::vector<RecordingDisplay::Frame> frames;
};

// A run of the whole program, with a frame at every `frameEvery`th change
// of the screen (1: every line's drawing is seen), or none (0).
Seen RunSeen(const Ending& ending, int frameEvery) {
  RunHost host(kList, kDat);
  ending.arrange(host);
  host.display->frameEvery = frameEvery;
  int status = host.Run(Log());
  const platform::Console& console = host.machine.console();
  return {status, {host.machine.video().Cells(), console.Row(), console.Column()}, host.display->frames};
}

void ExpectSameFrame(const RecordingDisplay::Frame& seen, const RecordingDisplay::Frame& drawn,
                     const std::string& what) {
  for (int cell = 0; cell < platform::kScreenRows * platform::kScreenColumns; ++cell)
    ASSERT_EQ(seen.screen[cell], drawn.screen[cell]) << what << ": row " << cell / platform::kScreenColumns + 1
                                                     << ", column " << cell % platform::kScreenColumns + 1;
  EXPECT_EQ(seen.row, drawn.row) << what;
  EXPECT_EQ(seen.column, drawn.column) << what;
}

TEST(ScanStatus, TheLastScreenIsTheOneOfDrawingEveryLineHoweverTheRunEnds) {
  for (const Ending& ending : kEndings) {
    Seen everyLine = RunSeen(ending, 1);
    Seen headless = RunSeen(ending, 0);
    EXPECT_EQ(everyLine.status, ending.status) << ending.what;
    EXPECT_EQ(headless.status, ending.status) << ending.what;
    ExpectSameFrame(headless.last, everyLine.last, ending.what);
  }
}

TEST(ScanStatus, EveryFrameShowsWhatDrawingEveryLineShowsAtThatMoment) {
  for (const Ending& ending : kEndings) {
    Seen everyLine = RunSeen(ending, 1);
    for (int frameEvery : {2, 3, 7}) {
      Seen framed = RunSeen(ending, frameEvery);
      ASSERT_FALSE(framed.frames.empty());
      for (std::size_t frame = 0; frame < framed.frames.size(); ++frame) {
        std::size_t change = (frame + 1) * static_cast<std::size_t>(frameEvery);
        ASSERT_LE(change, everyLine.frames.size());
        ExpectSameFrame(framed.frames[frame], everyLine.frames[change - 1],
                        std::string(ending.what) + ", frame at change " + std::to_string(change));
      }
    }
  }
}

TEST(ScanStatus, LongNamesLeaveTheirTailsAndTheUserFilesStateGoesOverTheName) {
  // The scan's status line when the log has been read: the counter, the
  // last caller over the 24 blanks, what longer names before it left beyond
  // that, and the user file's state written after the name.
  RunHost host(kList, kDat);
  std::string log =
      testsupport::LogOf({kSeparatorLine, CallerLine(kLongerName), CallerLine(kLongName), CallerLine("DAN"),
                          kLogoffLine, CallerLine(kLongMonitoredName), kLogoffLine, kSeparatorLine});
  // Ended by a read failure at the last line, before the report's texts
  // cover the status line.
  FaultyFileSystem::Install(host)->Fail(FaultyFileSystem::Op::kRead, "CALLER", 57, log.size());
  ASSERT_EQ(host.Run(log), 1);
  EXPECT_EQ(host.ScreenText(23, 21, 23), " 8 ");
  EXPECT_EQ(host.AttrAt(23, 21), 0x1E);  // 14 on 9: a caller line's name set the colours
  std::string expected = kLongMonitoredName.substr(0, 37) + "CLOSED" + kLongerName.substr(43, 2);
  EXPECT_EQ(host.ScreenText(23, 35, 79), expected);
  for (int column = 35; column <= 79; ++column) EXPECT_EQ(host.AttrAt(23, column), 0x1E) << column;

  // The same log without the monitored call: the tails of the longer names.
  RunHost again(kList, kDat);
  log = testsupport::LogOf(
      {kSeparatorLine, CallerLine(kLongerName), CallerLine(kLongName), CallerLine("DAN"), kLogoffLine, kSeparatorLine});
  FaultyFileSystem::Install(again)->Fail(FaultyFileSystem::Op::kRead, "CALLER", 57, log.size());
  ASSERT_EQ(again.Run(log), 1);
  expected = "DAN" + std::string(21, ' ') + kLongName.substr(24) + kLongerName.substr(36, 9);
  EXPECT_EQ(again.ScreenText(23, 35, 79), expected);
}

}  // namespace

namespace {

std::string RowText(const RecordingDisplay::Frame& frame, int row, int column, int length) {
  std::string text;
  for (int at = column; at < column + length; ++at)
    text += static_cast<char>(
        platform::VideoBuffer::CharacterOf(frame.screen[(row - 1) * platform::kScreenColumns + at - 1]));
  return text;
}

// The lines that begin with six blanks, passed over while no monitored
// call is open, are counted on the status line too: the scan's last frame
// shows every line of a log that ends in them, as a frame after them
// in the middle of the log shows them.
TEST(ScanStatus, TheCounterTakesInTheLinesPassedOver) {
  std::string log;
  for (const std::string& line :
       {CallerLine("SOMEONE ELSE"), MessageLine("RIME"), MessageLine("RIME"), MessageLine("RIME"), kLogoffLine})
    log += line + "\r\n";
  log += log;  // 10 lines, the last five passed over but the caller line
  RunHost host(kList, kDat);
  host.display->frameEvery = 1;
  ASSERT_EQ(host.Run(log), 0);
  std::vector<std::string> counters;
  for (const RecordingDisplay::Frame& frame : host.display->frames)
    if (RowText(frame, 23, 2, 19) == "Reading line number") counters.push_back(RowText(frame, 23, 21, 4));
  ASSERT_FALSE(counters.empty());
  EXPECT_EQ(counters.back(), " 10 ");
  // In the middle of the log: the first call's lines passed over, before the
  // next caller line is read.
  EXPECT_NE(std::find(counters.begin(), counters.end(), " 5  "), counters.end());
}

}  // namespace
