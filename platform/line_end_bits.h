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

// One bit for each byte of `blocks` blocks of 64 bytes, set exactly where
// the byte is a CR or an LF: bit i of bits[k] for byte 64 * k + i.
void MarkLineEnds(const char* bytes, std::size_t blocks, std::uint64_t* bits, VectorWidth width);

}  // namespace platform
