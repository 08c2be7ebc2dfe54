#pragma once
#include <string>
#include <vector>

#include "core/file_result.h"
#include "core/files.h"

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
core::FileResult ReadPair(core::InputFile& file, Pair& pair, int location);

// What reading a whole pair file gave: the entries read completely, the
// outcome of the opening (no entries when it failed) and that of the first
// read that failed (the entries are those before it).
struct PairFileContent {
  std::vector<Pair> entries;
  core::FileResult opened;
  core::FileResult read;
};

// The one load routine of the pair tables: at most `capacity` entries; the
// lines beyond stay unread, and the next save writes the table as it is.
PairFileContent ReadPairFile(const std::string& dosName, int location, int capacity);

// One entry as a line of the file: the two fields as FieldText writes them,
// a comma between, then CR LF.
std::string PairLine(const std::string& first, const std::string& second);
// The same line added to `lines`, without a string of its own for each
// field: a statistics file is written at the end of every monitored call.
void AppendPairLine(std::string& lines, std::string_view first, std::string_view second);

// The one save routine of the pair tables: `file` created anew under the
// name with the lines given. The caller closes it, which puts it in place.
core::FileResult WritePairFile(core::OutputFile& file, const std::string& dosName, int location,
                               const std::string& lines);

// A quoted field has no escape: a text holding a double quote cannot be
// stored in one.
bool FitsQuotedField(const std::string& text);

// The field as written: quoted, unless it holds a double quote. Then it is
// written unquoted when it reads back the same that way (no comma, CR or
// LF, not beginning with a blank or a quote); otherwise quoted with its
// double quotes turned into apostrophes, so that the line still reads as two
// fields.
std::string FieldText(const std::string& text);

}  // namespace store
