#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/status.h"

namespace store {

// The two fields of one line of a pair file (PELTRANO.LST, PELTRANO.CNF, a
// statistics file).
struct Pair {
  std::string first;
  std::string second;
};

// Reads the next entry: one line, whatever it holds. A line with one field
// gives an empty second field; fields after the second are passed over with
// the rest of the line, so a damaged line never shifts the lines after it.
// On failure `pair` is left as it was.
core::Status ReadPair(core::InputFile& file, Pair& pair, int location);

// What reading a whole pair file gave: the entries that fit the table,
// whether the file does not exist, and the lines beyond the table's
// capacity, kept exactly as they are so that a save writes them back after
// the table's own entries.
// At most this much is kept beyond a table (100,000 entries and more):
// beyond it a file is refused, so that no file put in the folder takes the
// memory of its size.
constexpr std::size_t kMaxBeyondBytes = 3 * 1024 * 1024;

struct PairFileContent {
  std::vector<Pair> entries;
  bool missing = false;
  std::string beyond;
  int beyondCount = 0;
};

// The one load routine of the pair tables: at most `capacity` entries, the
// lines after them kept in `beyond`. A file that does not exist is simply
// missing; every other failure is returned: one that exists but cannot be
// opened with `openLocation`, a failed read with `location`, so that a
// table is never taken for empty or short and then saved over the file.
// More than kMaxBeyondBytes beyond the table is the failure too: nothing
// of the file is used, and it is left as it is.
// With `keepBeyond` false the lines beyond are only counted (a table read
// that is never saved).
core::Result<PairFileContent> ReadPairFile(platform::FileSystem& files, const std::string& dosName, int location,
                                           int openLocation, int capacity, bool keepBeyond = true);

// The note a run gives when a pair file holds more entries than its table:
// which file, how many, and which line of PELTRANO.DAT sets the limit.
std::string BeyondLimitNote(const std::string& fileName, int entries, int capacity, int datLine);

// One entry as a line of the file: the two fields as FieldText writes them,
// a comma between, then CR LF.
std::string PairLine(const std::string& first, const std::string& second);
// The same line added to `lines`, without a string of its own for each
// field: a statistics file is written at the end of every monitored call.
void AppendPairLine(std::string& lines, std::string_view first, std::string_view second);

// A quoted field has no escape: a text holding a double quote cannot be
// stored in one.
bool FitsQuotedField(const std::string& text);
// Whether a quoted field holds the text as it is, with no stand-in: no
// double quote and no line end (the length aside).
bool QuotedAsItIs(std::string_view text);

// What a field can hold of a text, which is exactly what reads back: the
// text itself when it fits, else a stand-in that never makes the reader
// stop early or shift a line. At most 255 characters (the reader's limit);
// CR and LF, which end a field, become blanks; a text holding a double quote
// is kept whole when it reads back the same unquoted (no comma, not
// beginning with a blank, a double quote or Ctrl-Z, which would be read as
// the end of the file), otherwise its double quotes become apostrophes.
// Storing the stored text again changes nothing.
std::string StoredText(const std::string& text);

// The field as written: StoredText quoted, or unquoted when it holds a
// double quote.
std::string FieldText(const std::string& text);

}  // namespace store
