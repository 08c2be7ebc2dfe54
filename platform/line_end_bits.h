#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// The vector instructions that find the line ends of a caller log. Every
// x86-64 has SSE2; AVX2, where the processor has it, looks at 32 bytes a
// step instead of 16. The width is chosen once, when the program starts
// (WidestVectors), and handed to the readers; both widths give the same
// bits, so what is read never depends on the processor.
enum class VectorWidth { kSse2, kAvx2 };

// The widest the processor running the program has.
VectorWidth WidestVectors();
// Whether this processor can use `width` (a test runs both where it can).
bool Supports(VectorWidth width);

// What the marks of one block of 64 bytes take on from the bytes before
// it, each 0 or 1; all 0 before a file's or a buffer's first byte.
struct LineMarksCarry {
  std::uint64_t afterLineEnd = 0;         // the byte before is a CR or an LF
  std::uint64_t afterCarriageReturn = 0;  // it is a CR
  std::uint64_t inItsLineFeeds = 0;       // it is one of the line feeds right after a CR
};

// One bit for each byte of `blocks` blocks of 64 bytes (bit i of word k for
// byte 64 * k + i): in `ends` where the byte is a CR or an LF, in `starts`
// where a line begins after the line end before it. A line ends at a CR
// with the line feeds right after it, or at a lone LF, as the sequential
// reader reads them; so a line begins after a CR or an LF, except at a line
// feed that follows a CR (directly or after other line feeds). `carry`
// comes from the blocks before, and is left for the blocks after.
void MarkLines(const char* bytes, std::size_t blocks, std::uint64_t* ends, std::uint64_t* starts, VectorWidth width,
               LineMarksCarry& carry);

}  // namespace platform
