// However a growing caller log is cut into pieces, the runs with /I read
// exactly the lines that one reading of the whole log gives.
#include "stats/caller_log_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sequential_input.h"
#include "store/counted_part.h"
#include "support/fake_host.h"

namespace {

using Lines = std::vector<std::string>;

struct Reading {
  Lines lines;
  std::uint64_t reached = 0;
  bool newLog = false;
};

// What one run reads: the window planned from the remembered position, read
// the way the scan reads, and the position it leaves.
// The log at `path`, opened as a run opens it.
std::shared_ptr<platform::OpenFile> Opened(platform::FileSystem& files, const std::string& path) {
  std::shared_ptr<platform::OpenFile> log;
  platform::SpecialFile special = platform::SpecialFile::kNone;
  EXPECT_EQ(files.OpenToRead(path, log, special), 0) << path;
  return log;
}

Reading ReadOnce(platform::FileSystem& files, const std::string& path,
                 std::optional<store::CallerLogPosition>& remembered) {
  std::shared_ptr<platform::OpenFile> log = Opened(files, path);
  core::Result<stats::CountingWindow> planned = stats::PlanCountingWindow(*log, remembered ? &*remembered : nullptr);
  EXPECT_TRUE(planned.ok());
  const stats::CountingWindow window = planned.ok() ? *planned : stats::CountingWindow();
  std::unique_ptr<platform::InputStream> range;
  EXPECT_EQ(log->OpenRange(window.start, window.end, range), 0);
  platform::SequentialInput input(std::move(range));
  Reading reading;
  reading.newLog = window.newLog;
  std::string line;
  std::int64_t lines = window.linesBefore;
  while (!input.AtEnd()) {
    EXPECT_EQ(input.ReadLine(line), 0);
    reading.lines.push_back(line);
    ++lines;
  }
  reading.reached = window.start + input.Offset();
  const store::CallerLogPosition* continued = remembered && !window.newLog ? &*remembered : nullptr;
  core::Result<store::CallerLogPosition> position =
      stats::PositionAfterCounting(*log, reading.reached, lines, std::nullopt, continued);
  EXPECT_TRUE(position.ok());
  const store::CallerLogPosition after = position.ok() ? *position : store::CallerLogPosition();
  EXPECT_EQ(after.lines, window.linesBefore + static_cast<std::int64_t>(reading.lines.size()));
  remembered = after;
  return reading;
}

Lines WholeReading(testsupport::FakeHost& host, const std::string& log) {
  host.WriteFile("WHOLE", log);
  std::optional<store::CallerLogPosition> none;
  return ReadOnce(host.machine.files(), "WHOLE", none).lines;
}

Lines PiecesReading(testsupport::FakeHost& host, const std::string& log, const std::vector<std::size_t>& cuts) {
  Lines lines;
  std::optional<store::CallerLogPosition> remembered;
  for (std::size_t cut : cuts) {
    host.WriteFile("CALLER", log.substr(0, cut));
    Reading reading = ReadOnce(host.machine.files(), "CALLER", remembered);
    EXPECT_FALSE(reading.newLog) << cut;
    lines.insert(lines.end(), reading.lines.begin(), reading.lines.end());
  }
  return lines;
}

// Every kind of line end the reader knows, lines longer than 255
// characters, an empty line and a Ctrl-Z inside a line.
std::string AwkwardLog() {
  return "JOHN DOE (10:00)\r\n      Message Left: RIME (#1)\r\n\r\n" + std::string(300, 'x') + "\r\n" +
         std::string(255, 'y') + "\r\n" + "lone line feed\n\nCR with feeds\r\n\n\nbare CR\r" +
         "a\x1a"
         "b\r\n" +
         std::string(600, 'z') + "\n" + "last\r\n";
}

TEST(CallerLogWindow, EveryCutOfALogReadsAsTheWholeLog) {
  testsupport::FakeHost host;
  const std::string log = AwkwardLog();
  const Lines whole = WholeReading(host, log);
  ASSERT_GT(whole.size(), 12u);
  // One byte at a time: every cut inside a line, between a CR and its line
  // feeds, inside a piece of 255 characters.
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 0; cut <= log.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(PiecesReading(host, log, everyByte), whole);
  // Each cut on its own, followed by the rest.
  for (std::size_t cut = 0; cut <= log.size(); ++cut)
    EXPECT_EQ(PiecesReading(host, log, {cut, log.size()}), whole) << "cut at " << cut;
}

TEST(CallerLogWindow, AnUnfinishedLastLineIsLeftForTheNextRun) {
  testsupport::FakeHost host;
  std::optional<store::CallerLogPosition> remembered;
  host.WriteFile("CALLER", "one\r\ntwo, still being writ");
  EXPECT_EQ(ReadOnce(host.machine.files(), "CALLER", remembered).lines, Lines{"one"});
  EXPECT_EQ(remembered->counted, 5u);
  host.WriteFile("CALLER", "one\r\ntwo, still being written\r\n");
  EXPECT_EQ(ReadOnce(host.machine.files(), "CALLER", remembered).lines, Lines{"two, still being written"});
  EXPECT_EQ(remembered->lines, 2);
  // Nothing new: nothing read, the position stays.
  auto before = remembered;
  EXPECT_EQ(ReadOnce(host.machine.files(), "CALLER", remembered).lines, Lines{});
  EXPECT_EQ(remembered, before);
}

TEST(CallerLogWindow, ACtrlZStopsTheCountingForGoodAsItStopsTheWholeLog) {
  testsupport::FakeHost host;
  std::optional<store::CallerLogPosition> remembered;
  host.WriteFile("CALLER", "one\r\n\x1atwo\r\n");
  EXPECT_EQ(ReadOnce(host.machine.files(), "CALLER", remembered).lines, Lines{"one"});
  EXPECT_EQ(remembered->counted, 5u);
  host.WriteFile("CALLER", "one\r\n\x1atwo\r\nthree\r\n");
  EXPECT_EQ(ReadOnce(host.machine.files(), "CALLER", remembered).lines, Lines{});
}

struct NewLog {
  const char* what;
  std::string before;
  std::string after;
};

// Rotated, truncated or replaced: what was counted is no longer there, and
// the log is read from its start.
TEST(CallerLogWindow, ALogThatIsNotTheOneCountedIsReadFromItsStart) {
  const std::string counted = "ANN (1)\r\n" + std::string(5000, '-') + "\r\nBOB (2)\r\n";
  std::string sameSizeOtherEnd = counted;
  sameSizeOtherEnd[counted.size() - 5] = '3';
  std::string sameEndOtherStart = counted;
  sameEndOtherStart[0] = 'D';
  const std::vector<NewLog> cases = {
      {"truncated and begun anew", counted, "CAL (4)\r\n"},
      {"emptied", counted, ""},
      {"rotated: a new log grown longer", counted, "NEW (9)\r\n" + std::string(6000, '+') + "\r\n"},
      {"same size, other last line", counted, sameSizeOtherEnd},
      {"same end, other first line", counted, sameEndOtherStart + "ZED (5)\r\n"},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    std::optional<store::CallerLogPosition> remembered;
    host.WriteFile("CALLER", c.before);
    ReadOnce(host.machine.files(), "CALLER", remembered);
    host.WriteFile("CALLER", c.after);
    Reading reading = ReadOnce(host.machine.files(), "CALLER", remembered);
    EXPECT_TRUE(reading.newLog) << c.what;
    EXPECT_EQ(reading.lines, WholeReading(host, c.after)) << c.what;
  }
}

TEST(CallerLogWindow, AnOpenCallIsHandedToTheNextRunOfTheSameLogOnly) {
  testsupport::FakeHost host;
  platform::FileSystem& files = host.machine.files();
  host.WriteFile("CALLER", "JOHN DOE (10:00)\r\n");
  core::Result<store::CallerLogPosition> position =
      stats::PositionAfterCounting(*Opened(files, "CALLER"), 18, 1, std::string("JOHN DOE"), nullptr);
  ASSERT_TRUE(position.ok());
  host.WriteFile("CALLER", "JOHN DOE (10:00)\r\n      Message Left: RIME (#1)\r\n");
  core::Result<stats::CountingWindow> window = stats::PlanCountingWindow(*Opened(files, "CALLER"), &*position);
  ASSERT_TRUE(window.ok());
  EXPECT_EQ(window->openCaller, std::optional<std::string>("JOHN DOE"));
  EXPECT_EQ(window->start, 18u);
  EXPECT_EQ(window->linesBefore, 1);
  host.WriteFile("CALLER", "MARY (11:00)\r\n      Message Left: RIME (#1)\r\n");
  window = stats::PlanCountingWindow(*Opened(files, "CALLER"), &*position);
  ASSERT_TRUE(window.ok());
  EXPECT_TRUE(window->newLog);
  EXPECT_EQ(window->openCaller, std::nullopt);
  EXPECT_EQ(window->start, 0u);
}

}  // namespace

namespace {

// The CRC-32 of the whole counted part, carried on from run to run, is the
// one a single run over the same bytes gives; by it, and only by it, a log
// found elsewhere is known as the one counted.
TEST(CallerLogWindow, TheWholeCountedPartIsWhatKnowsAMovedLog) {
  testsupport::FakeHost host;
  platform::FileSystem& files = host.machine.files();
  const std::string head = "ANN (1)\r\n" + std::string(5000, '-') + "\r\n";
  const std::string tail = std::string(2000, '=') + "\r\nBOB (2)\r\n";
  const std::string log = head + "CAL (3)\r\n" + tail;
  std::optional<store::CallerLogPosition> inPieces;
  for (std::size_t cut : {std::size_t{0}, head.size() + 3, log.size() - 4, log.size()}) {
    host.WriteFile("CALLER", log.substr(0, cut));
    ReadOnce(host.machine.files(), "CALLER", inPieces);
  }
  std::optional<store::CallerLogPosition> atOnce;
  host.WriteFile("WHOLE", log);
  ReadOnce(host.machine.files(), "WHOLE", atOnce);
  ASSERT_TRUE(inPieces->wholeCheck.has_value());
  EXPECT_EQ(inPieces->wholeCheck, atOnce->wholeCheck);

  struct Case {
    const char* what;
    std::string found;
    bool same;
  };
  const std::vector<Case> cases = {
      {"moved", log, true},
      {"moved and grown", log + "DAN (4)\r\n", true},
      {"another node's log, alike at its start and end", head + "CAT (3)\r\n" + tail, false},
      {"shorter", log.substr(0, log.size() - 1), false},
  };
  for (const Case& c : cases) {
    host.WriteFile("MOVED", c.found);
    core::Result<bool> same = stats::IsCountedPartOf(*Opened(files, "MOVED"), *inPieces);
    ASSERT_TRUE(same.ok()) << c.what;
    EXPECT_EQ(*same, c.same) << c.what;
  }
  store::CallerLogPosition formatOne = *inPieces;
  formatOne.wholeCheck.reset();
  host.WriteFile("MOVED", log);
  core::Result<bool> same = stats::IsCountedPartOf(*Opened(files, "MOVED"), formatOne);
  ASSERT_TRUE(same.ok());
  EXPECT_FALSE(*same);
}

}  // namespace

namespace {

// A log shorter than the part counted is a piece of it when its first 4 KiB
// and every whole MiB it reaches agree: then nothing of it is read again,
// and the counting goes on at its end, with the line counter where those
// lines leave it. A change anywhere in a checked MiB makes it another log.
TEST(CallerLogWindow, ALogCutShortIsKnownByItsCheckpoints) {
  std::string log;
  for (int line = 0; log.size() < 3 * store::kCheckpointBytes + 100; ++line)
    log += "CALLER " + std::to_string(line) + " (10:00)\r\n";
  testsupport::FakeHost host;
  platform::FileSystem& files = host.machine.files();
  host.WriteFile("CALLER", log);
  std::optional<store::CallerLogPosition> counted;
  ReadOnce(files, "CALLER", counted);
  ASSERT_EQ(counted->checkpoints.size(), 3u);
  const std::size_t cut = log.find("\r\n", 2 * store::kCheckpointBytes + 500) + 2;
  std::string changed = log.substr(0, cut);
  changed[store::kCheckpointBytes + 10] ^= 1;
  struct Case {
    const char* what;
    std::string found;
    bool piece;
  } cases[] = {
      {"cut after two MiB and a half", log.substr(0, cut), true},
      {"cut, with a byte changed in its second MiB", changed, false},
      {"cut within its first 4 KiB", log.substr(0, log.find("\r\n", 2000) + 2), false},
      {"emptied", "", false},
  };
  for (const Case& c : cases) {
    host.WriteFile("CALLER", c.found);
    core::Result<stats::CountingWindow> planned = stats::PlanCountingWindow(*Opened(files, "CALLER"), &*counted);
    ASSERT_TRUE(planned.ok()) << c.what;
    const stats::CountingWindow& window = *planned;
    EXPECT_EQ(window.cutShort, c.piece) << c.what;
    EXPECT_EQ(window.newLog, !c.piece) << c.what;
    EXPECT_EQ(window.start, c.piece ? c.found.size() : 0u) << c.what;
    EXPECT_EQ(window.end, c.piece ? window.start : c.found.size()) << c.what;
    EXPECT_EQ(window.linesBefore, c.piece ? std::count(c.found.begin(), c.found.end(), '\n') : 0) << c.what;
  }
}

}  // namespace

namespace {

// The log as a run opens it, with the bytes read through ReadAt counted.
class CountedReads : public platform::OpenFile {
 public:
  explicit CountedReads(std::shared_ptr<platform::OpenFile> inner) : inner_(std::move(inner)) {}
  int ReadAt(std::uint64_t offset, std::size_t size, std::string& bytes) override {
    int error = inner_->ReadAt(offset, size, bytes);
    read += bytes.size();
    return error;
  }
  int Size(std::uint64_t& size) override { return inner_->Size(size); }
  int OpenRange(std::uint64_t offset, std::uint64_t end, std::unique_ptr<platform::InputStream>& stream) override {
    return inner_->OpenRange(offset, end, stream);
  }
  platform::FileIdentity Identity() const override { return inner_->Identity(); }
  std::uint64_t read = 0;

 private:
  std::shared_ptr<platform::OpenFile> inner_;
};

// The checks of a counted part made from the CRC-32 the scan took as it
// read are those that reading the log again gives, whether the part goes
// on from an earlier one or not, ends where the scan stopped or before;
// and the log is not read again for them but for its first and last few
// KiB and at most the MiB before an end the scan went past.
TEST(CallerLogWindow, TheCrcTakenWhileReadingGivesTheChecksOfReadingAgain) {
  const std::uint64_t kMiB = store::kCheckpointBytes;
  std::string log;
  for (int line = 0; log.size() < 3 * kMiB + 5000; ++line)
    log += "CALLER " + std::to_string(line * 7919 % 100003) + " (10:00)\r\n";
  testsupport::FakeHost host;
  platform::FileSystem& files = host.machine.files();
  host.WriteFile("CALLER", log);
  CountedReads file(Opened(files, "CALLER"));
  const std::string path = "CALLER";
  // What an earlier run left of its first `size` bytes.
  auto partOf = [&](std::uint64_t size, stats::PartChecks& checks) {
    core::Result<stats::PartChecks> made = stats::ChecksOfPart(file, size, nullptr);
    EXPECT_TRUE(made.ok());
    if (made.ok()) checks = std::move(*made);
    return stats::KnownPart{
        &path, size, checks.headCheck, checks.tailCheck, checks.wholeCheck, &checks.checkpoints, checks.file};
  };
  struct Case {
    const char* what;
    std::int64_t before;  // the earlier part's size, or -1 for none
    bool otherCrc;        // whose whole CRC-32 is not the log's (the scan's is)
    std::uint64_t start;  // where the scan begins to read
    std::uint64_t size;   // the part checked
    bool fromTheScan;     // its CRC-32 is the scan's
  } cases[] = {
      {"from the start, to the end", -1, false, 0, log.size(), true},
      {"from the start, to a whole MiB", -1, false, 0, 2 * kMiB, true},
      {"from the start, short of the end", -1, false, 0, log.size() - 100, true},
      {"on from a part within the first MiB", 1000, false, 1000, log.size(), true},
      {"on from a part at a whole MiB, line feeds on", static_cast<std::int64_t>(kMiB), false, kMiB + 3, log.size(),
       true},
      {"on from a part, to before the next whole MiB", static_cast<std::int64_t>(kMiB + 10), false, kMiB + 10,
       kMiB + 5000, true},
      {"on from a part whose CRC-32 is another log's", static_cast<std::int64_t>(kMiB + 10), true, kMiB + 10,
       log.size(), false},
      {"a part checked from the start, the scan begun later", -1, false, 5000, log.size(), false},
  };
  for (const Case& c : cases) {
    stats::PartChecks earlier;
    std::vector<stats::KnownPart> scanFrom;
    std::optional<stats::KnownPart> before;
    if (c.before >= 0) {
      before = partOf(static_cast<std::uint64_t>(c.before), earlier);
      scanFrom.push_back(*before);
      if (c.otherCrc) before->wholeCheck = *before->wholeCheck ^ 1;
    }
    core::Result<stats::PartChecks> checkedAgain = stats::ChecksOfPart(file, c.size, before ? &*before : nullptr);
    ASSERT_TRUE(checkedAgain.ok()) << c.what;
    const stats::PartChecks& expected = *checkedAgain;
    stats::LogCrc crc;
    stats::BeginLogCrc(file, c.start, scanFrom, crc);
    std::unique_ptr<platform::InputStream> range;
    ASSERT_EQ(file.OpenRange(c.start, log.size(), range), 0);
    platform::SequentialInput input(std::move(range));
    input.TellOfBytesRead(&crc);
    for (std::string line; !input.AtEnd();) ASSERT_EQ(input.ReadLine(line), 0);
    file.read = 0;
    core::Result<stats::PartChecks> fromTheScan = stats::ChecksOfPart(file, c.size, before ? &*before : nullptr, &crc);
    ASSERT_TRUE(fromTheScan.ok()) << c.what;
    const stats::PartChecks& made = *fromTheScan;
    EXPECT_EQ(made.headCheck, expected.headCheck) << c.what;
    EXPECT_EQ(made.tailCheck, expected.tailCheck) << c.what;
    EXPECT_EQ(made.wholeCheck, expected.wholeCheck) << c.what;
    EXPECT_EQ(made.checkpoints, expected.checkpoints) << c.what;
    EXPECT_EQ(made.checkpoints.size(), store::CheckpointsFor(c.size)) << c.what;
    const std::uint64_t readAgain = stats::kHeadCheckBytes + stats::kTailCheckBytes + (c.size < log.size() ? kMiB : 0);
    if (c.fromTheScan)
      EXPECT_LE(file.read, readAgain) << c.what;
    else
      EXPECT_GT(file.read, readAgain) << c.what;
  }
}

}  // namespace
