/*
 * Checks the text form of Positions: how far each caller log has been counted, and an order of
 * conferences. FormatPositions and ParsePositions have to undo each other, rows of older formats
 * gain the new fields when written again, and damaged text is refused with its line number. The
 * last test takes the streaming way instead: PositionsReader gets one line at a time and then
 * Finish, may leave checkpoints out, and WritePositions fetches those from the old file while it
 * writes the new one.
 */
#include "store/position_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/escaped_fields.h"
#include "support/results.h"

namespace {

using store::CallerLogPosition;
using store::Positions;

// Writing gives this header even to logs read from format 1 or 2, so the expected texts begin with
// it.
const std::string kHeader = "\"PELTRANO.POS\",\"3\"\r\n";

// A missing caller means no call is open, while an empty string is an open call with an empty
// name. A missing whole check makes the written row end after the caller field.
CallerLogPosition Log(const std::string& path, std::uint64_t counted, std::int64_t lines,
                      std::optional<std::string> caller = std::nullopt, std::optional<std::uint32_t> whole = 1) {
  CallerLogPosition log;
  log.path = path;
  log.counted = counted;
  log.lines = lines;
  log.openCaller = std::move(caller);
  log.wholeCheck = whole;
  return log;
}

// The first log fills every optional field but the open caller, the second leaves out file
// identity and checkpoints. The counted 3 * 1048576 + 5 bytes hold three full parts of 1048576,
// hence three checkpoints; the 5 bytes left over have none, nor have the second log's 52.
Positions TwoLogs() {
  Positions positions;
  CallerLogPosition first = Log("/srv/bbs/node1/CALLER", 3 * 1048576 + 5, 42000, std::nullopt, 0xBEEF);
  first.headCheck = 0x0123ABCD;
  first.tailCheck = 0xFFFFFFFF;
  first.file = {2049, 1311077};
  first.checkpoints = {0xA, 0xB, 0xC};
  positions.logs.push_back(first);
  CallerLogPosition second = Log("/srv/bbs/node2/CALLER", 52, 3, std::string("JOHN DOE"), 0xA0B1C2D3);
  second.tailCheck = 1;
  positions.logs.push_back(second);
  positions.conferenceOrder = {"MAIN BOARD", "FIDONET"};
  return positions;
}

TEST(PositionFile, IsWrittenAsQuotedFieldsWithCrLf) {
  // Checks are eight upper-case hex digits, filled with zeros (0xBEEF gives 0000BEEF), while
  // offsets, lines and file identity are decimal. An unknown identity and an empty checkpoint list
  // still take their fields, as "".
  EXPECT_EQ(store::FormatPositions(TwoLogs()),
            kHeader +
                "\"LOG\",\"/srv/bbs/node1/CALLER\",\"3145733\",\"42000\",\"0123ABCD-FFFFFFFF\",\"NONE\",\"\","
                "\"0000BEEF\",\"2049\",\"1311077\",\"0000000A-0000000B-0000000C\"\r\n"
                "\"LOG\",\"/srv/bbs/node2/CALLER\",\"52\",\"3\",\"00000000-00000001\",\"OPEN\",\"JOHN DOE\","
                "\"A0B1C2D3\",\"\",\"\",\"\"\r\n"
                "\"CONF\",\"MAIN BOARD\"\r\n\"CONF\",\"FIDONET\"\r\n");
}

TEST(PositionFile, AnyPathNameAndLabelSurvivesWritingAndReading) {
  Positions positions;
  std::string awkward = std::string("A \"quoted\", 100% \r\n\x01\x7f\x82 name", 27);
  // Without a whole check this log also takes the short row through writing and reading.
  positions.logs.push_back(Log("/bbs/" + awkward, 7, 1, awkward, std::nullopt));
  // The empty name has to come back as an open call, which is why the row carries OPEN or NONE
  // beside the name.
  positions.logs.push_back(Log("/bbs/empty-name-call", 7, 1, std::string(), 9));
  positions.conferenceOrder = {awkward, ""};
  std::string text = store::FormatPositions(positions);
  // Quotes and line ends would break the row, and a bare percent sign would read as an escape, so
  // they become % and two hex digits, as do control bytes. Comma, blank and the byte 0x82 stay as
  // they are.
  EXPECT_NE(text.find("%22quoted%22, 100%25 %0D%0A%01%7F\x82 name"), std::string::npos);
  Positions read = testsupport::Ok(store::ParsePositions(text));
  EXPECT_EQ(read, positions);
  read = testsupport::Ok(store::ParsePositions(store::FormatPositions(TwoLogs())));
  EXPECT_EQ(read, TwoLogs());
}

// A file of format 1 has no CRC-32 of the whole counted part, one of
// format 2 no file identity and no checkpoints: their logs are read, and
// written again in the new format with what they have.
TEST(PositionFile, FilesOfTheOlderFormatsAreRead) {
  // This row has seven fields and the next an eighth, the whole check. Both are tried under both
  // headers, so the length of the row decides what is read, not the format number.
  const std::string one = "\"LOG\",\"/l\",\"5\",\"1\",\"00000001-00000002\",\"NONE\",\"\"\r\n";
  const std::string two = "\"LOG\",\"/m\",\"5\",\"1\",\"00000001-00000002\",\"NONE\",\"\",\"00000003\"\r\n";
  for (const char* format : {"1", "2"}) {
    Positions read =
        testsupport::Ok(store::ParsePositions("\"PELTRANO.POS\",\"" + std::string(format) + "\"\r\n" + one + two));
    ASSERT_EQ(read.logs.size(), 2u);
    EXPECT_EQ(read.logs[0].headCheck, 1u);
    // A check the row does not have stays absent; zero would be a check value like another.
    EXPECT_EQ(read.logs[0].wholeCheck, std::nullopt);
    EXPECT_EQ(read.logs[1].wholeCheck, 3u);
    EXPECT_FALSE(read.logs[1].file.known());
    // The short row is written back unchanged. The longer one loses its CR LF (the last 2
    // characters), so that the three new empty fields can follow on the same line.
    EXPECT_EQ(store::FormatPositions(read), kHeader + one + two.substr(0, two.size() - 2) + ",\"\",\"\",\"\"\r\n");
  }
}

TEST(PositionFile, ReadsLoneLineFeedsAndAMissingLastLineEnd) {
  Positions read = testsupport::Ok(store::ParsePositions("\"PELTRANO.POS\",\"1\"\n\"CONF\",\"RIME\""));
  EXPECT_EQ(read.conferenceOrder, std::vector<std::string>{"RIME"});
}

// The problem is compared as a whole, so a wrong line number fails the case too.
struct Damaged {
  const char* what;
  std::string text;
  const char* problem;
};

// A damaged file is never half read: the run stops with a message rather
// than count a log again.
TEST(PositionFile, ADamagedFileIsRefusedWithTheLineAtFault) {
  // This row is accepted once after a header; most LOG cases change one thing in it. With 5 bytes
  // counted, 6 lines are too many, 0 lines too few, and a checkpoint has no full part to belong
  // to.
  const std::string log = "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"NONE\",\"\"\r\n";
  const std::vector<Damaged> cases = {
      {"empty", "", "the file is empty"},
      {"no header", log, "line 1 is not understood"},
      {"other format", "\"PELTRANO.POS\",\"4\"\r\n", "line 1 is not understood"},
      {"device without inode",
       kHeader + "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"NONE\",\"\",\"00000000\",\"7\",\"\",\"\"\r\n",
       "line 2 is not understood"},
      {"checkpoints not of the counted part",
       kHeader +
           "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"NONE\",\"\",\"00000000\",\"7\",\"8\",\"00000001\"\r\n",
       "line 2 is not understood"},
      {"a line beyond the bound", kHeader + "\"CONF\",\"" + std::string(store::kMaxOwnLineBytes, 'A') + "\"\r\n",
       "line 2 is longer than 65536 bytes"},
      {"short whole check", kHeader + "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"NONE\",\"\",\"0\"\r\n",
       "line 2 is not understood"},
      {"unknown kind", kHeader + "\"SIZE\",\"5\"\r\n", "line 2 is not understood"},
      {"unquoted field", kHeader + "\"CONF\",RIME\r\n", "line 2 is not understood"},
      {"blank line", kHeader + "\r\n", "line 2 is not understood"},
      {"negative offset", kHeader + "\"LOG\",\"/l\",\"-5\",\"1\",\"00000000-00000000\",\"NONE\",\"\"\r\n",
       "line 2 is not understood"},
      {"more lines than bytes", kHeader + "\"LOG\",\"/l\",\"5\",\"6\",\"00000000-00000000\",\"NONE\",\"\"\r\n",
       "line 2 is not understood"},
      {"bytes without a line", kHeader + "\"LOG\",\"/l\",\"5\",\"0\",\"00000000-00000000\",\"NONE\",\"\"\r\n",
       "line 2 is not understood"},
      {"offset not a number", kHeader + "\"LOG\",\"/l\",\"5x\",\"1\",\"00000000-00000000\",\"NONE\",\"\"\r\n",
       "line 2 is not understood"},
      {"short fingerprint", kHeader + "\"LOG\",\"/l\",\"5\",\"1\",\"0000000-00000000\",\"NONE\",\"\"\r\n",
       "line 2 is not understood"},
      {"call neither open nor none", kHeader + "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"YES\",\"\"\r\n",
       "line 2 is not understood"},
      {"closed call with a name", kHeader + "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"NONE\",\"X\"\r\n",
       "line 2 is not understood"},
      {"missing field", kHeader + "\"LOG\",\"/l\",\"5\",\"1\",\"00000000-00000000\",\"NONE\"\r\n",
       "line 2 is not understood"},
      {"empty path", kHeader + "\"LOG\",\"\",\"5\",\"1\",\"00000000-00000000\",\"NONE\",\"\"\r\n",
       "line 2 is not understood"},
      {"same log twice", kHeader + log + log, "line 3 is not understood"},
      {"bad escape", kHeader + "\"CONF\",\"100%\"\r\n", "line 2 is not understood"},
  };
  for (const auto& c : cases) {
    core::Result<Positions> read = store::ParsePositions(c.text);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_EQ(testsupport::ReasonOf(read), c.problem) << c.what;
  }
}

// An entry with a known path is replaced where it stands, so the size grows only by node 3, which
// goes to the end. Find gives null for a path that is not there.
TEST(PositionFile, PutReplacesTheEntryOfTheSamePath) {
  Positions positions = TwoLogs();
  positions.Put(Log("/srv/bbs/node2/CALLER", 99, 5));
  positions.Put(Log("/srv/bbs/node3/CALLER", 1, 1));
  ASSERT_EQ(positions.logs.size(), 3u);
  EXPECT_EQ(positions.Find("/srv/bbs/node2/CALLER")->counted, 99u);
  EXPECT_EQ(positions.logs[2].path, "/srv/bbs/node3/CALLER");
  EXPECT_EQ(positions.Find("/elsewhere"), nullptr);
}

}  // namespace

namespace {

// A memory stream, for the file as the writer makes it.
class TextStream : public platform::OutputStream {
 public:
  // Zero is success; other values are error codes.
  int Write(const char* data, std::size_t size) override {
    text.append(data, size);
    return 0;
  }
  int Commit() override { return 0; }
  std::string text;
};

// Read for a caller log with the head check `head`: the checkpoints of the
// parts that begin otherwise are not held, and come back from the file
// when it is written, an entry between them put in its place and a new one
// after them; a file no longer holding them writes nothing complete.
TEST(PositionFile, CheckpointsNotHeldAreReadAgainWhenTheFileIsWritten) {
  Positions planted = TwoLogs();
  // The copy keeps the counted length, so it needs three checkpoints as well. It takes its own
  // path, because a path found twice is refused.
  CallerLogPosition third = planted.logs[0];
  third.path = "/srv/bbs/node3/CALLER";
  third.headCheck = 0x77;
  third.checkpoints = {0x1, 0x2, 0x3};
  planted.logs.push_back(third);
  const std::string text = store::FormatPositions(planted);
  // Each call gives a function that walks the lines from the first until the taker returns false;
  // its own true says that the reading went well. It captures the text by copy, since the last
  // call below passes a temporary.
  auto readAgain = [](const std::string& file) {
    return [file](const std::function<bool(std::string_view)>& take) {
      for (std::string_view line : store::TextLines(file))
        if (!take(line)) break;
      return true;
    };
  };
  // With 0x77 the reader holds the third log's checkpoints; with no head it holds none, and both
  // entries have to be filled from the file.
  for (std::optional<std::uint32_t> head : {std::optional<std::uint32_t>(0x77), std::optional<std::uint32_t>()}) {
    store::PositionsReader reader(head);
    for (std::string_view line : store::TextLines(text)) ASSERT_TRUE(reader.Line(line));
    Positions read = testsupport::Ok(reader.Finish());
    EXPECT_TRUE(read.logs[0].checkpoints.empty());  // its head is another log's
    EXPECT_EQ(read.logs[2].checkpoints.empty(), !head);
    // The run counts node 2's log on, and a new log.
    Positions written = read;
    // Node 2 stands between the two logs with checkpoints, so the old file has to be followed past
    // a replaced entry.
    written.Put(Log("/srv/bbs/node2/CALLER", 60, 4));
    written.Put(Log("/srv/bbs/node4/CALLER", 9, 1));
    // Built from the complete table, not from what was read, so equal text shows that the
    // checkpoints came back from the file.
    Positions expected = planted;
    expected.Put(Log("/srv/bbs/node2/CALLER", 60, 4));
    expected.Put(Log("/srv/bbs/node4/CALLER", 9, 1));
    TextStream out;
    EXPECT_TRUE(store::WritePositions(written, out, readAgain(text)));
    EXPECT_EQ(out.text, store::FormatPositions(expected));
    // The file changed under it: node 1's entry is not the one read.
    Positions other = planted;
    // With one byte more, 3145734, three checkpoints still fit and the text stays well formed.
    // Only the comparison with the entry read earlier can make the writing fail.
    other.logs[0].counted += 1;
    TextStream none;
    EXPECT_FALSE(store::WritePositions(written, none, readAgain(store::FormatPositions(other))));
  }
}

}  // namespace
