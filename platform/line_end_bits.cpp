#include "platform/line_end_bits.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELTRANO_X86 1
#endif

namespace platform {
namespace {

// The ends and starts of one block from its CRs and LFs.
inline void MarkBlock(std::uint64_t carriageReturns, std::uint64_t lineFeeds, LineMarksCarry& carry,
                      std::uint64_t& ends, std::uint64_t& starts) {
  const std::uint64_t lineEnds = carriageReturns | lineFeeds;
  // The line feeds right after a CR begin its run of them. Adding a bit at
  // the first of a run of set bits clears the whole run (the carry runs
  // through it): the runs of line feeds that a CR begins are those cleared,
  // and one that runs on to the block's end carries into the next.
  const std::uint64_t runsBegun = (carriageReturns << 1 | carry.afterCarriageReturn) & lineFeeds;
  std::uint64_t begun = 0;
  std::uint64_t sum = 0;
  const bool overflow = __builtin_add_overflow(lineFeeds, runsBegun, &begun);
  const bool carriedOverflow = __builtin_add_overflow(begun, carry.inItsLineFeeds, &sum);
  const std::uint64_t crLineFeeds = lineFeeds & ~sum;
  ends = lineEnds;
  starts = (lineEnds << 1 | carry.afterLineEnd) & ~crLineFeeds;
  carry.afterLineEnd = lineEnds >> 63;
  carry.afterCarriageReturn = carriageReturns >> 63;
  carry.inItsLineFeeds = overflow | carriedOverflow;
}

#if PELTRANO_X86
void MarkWithSse2(const char* bytes, std::size_t blocks, std::uint64_t* ends, std::uint64_t* starts,
                  LineMarksCarry& carry) {
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  // A copy the compiler keeps in registers: the marks written might be it.
  LineMarksCarry kept = carry;
  for (std::size_t block = 0; block < blocks; ++block, bytes += 64) {
    std::uint64_t carriageReturns = 0;
    std::uint64_t lineFeeds = 0;
    for (int part = 0; part < 4; ++part) {
      __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      carriageReturns |=
          static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, carriageReturn))))
          << (16 * part);
      lineFeeds |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed))))
                   << (16 * part);
    }
    MarkBlock(carriageReturns, lineFeeds, kept, ends[block], starts[block]);
  }
  carry = kept;
}

// The 64 bits of two 32-byte comparisons.
[[gnu::target("avx2")]] inline std::uint64_t BitsOf(__m256i low, __m256i high) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

[[gnu::target("avx2")]] void MarkWithAvx2(const char* bytes, std::size_t blocks, std::uint64_t* ends,
                                          std::uint64_t* starts, LineMarksCarry& carry) {
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  // A copy the compiler keeps in registers: the marks written might be it.
  LineMarksCarry kept = carry;
  for (std::size_t block = 0; block < blocks; ++block, bytes += 64) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    const std::uint64_t carriageReturns =
        BitsOf(_mm256_cmpeq_epi8(low, carriageReturn), _mm256_cmpeq_epi8(high, carriageReturn));
    const std::uint64_t lineFeeds = BitsOf(_mm256_cmpeq_epi8(low, lineFeed), _mm256_cmpeq_epi8(high, lineFeed));
    MarkBlock(carriageReturns, lineFeeds, kept, ends[block], starts[block]);
  }
  carry = kept;
}
#else
void MarkOneByOne(const char* bytes, std::size_t blocks, std::uint64_t* ends, std::uint64_t* starts,
                  LineMarksCarry& carry) {
  // A copy the compiler keeps in registers: the marks written might be it.
  LineMarksCarry kept = carry;
  for (std::size_t block = 0; block < blocks; ++block, bytes += 64) {
    std::uint64_t carriageReturns = 0;
    std::uint64_t lineFeeds = 0;
    for (int at = 0; at < 64; ++at) {
      if (bytes[at] == '\r') carriageReturns |= std::uint64_t{1} << at;
      if (bytes[at] == '\n') lineFeeds |= std::uint64_t{1} << at;
    }
    MarkBlock(carriageReturns, lineFeeds, kept, ends[block], starts[block]);
  }
  carry = kept;
}
#endif

}  // namespace

bool Supports(VectorWidth width) {
#if PELTRANO_X86
  if (width == VectorWidth::kAvx2) return __builtin_cpu_supports("avx2");
  return true;
#else
  return width == VectorWidth::kSse2;  // the portable loop stands in for it
#endif
}

VectorWidth WidestVectors() { return Supports(VectorWidth::kAvx2) ? VectorWidth::kAvx2 : VectorWidth::kSse2; }

void MarkLines(const char* bytes, std::size_t blocks, std::uint64_t* ends, std::uint64_t* starts, VectorWidth width,
               LineMarksCarry& carry) {
#if PELTRANO_X86
  if (width == VectorWidth::kAvx2) return MarkWithAvx2(bytes, blocks, ends, starts, carry);
  MarkWithSse2(bytes, blocks, ends, starts, carry);
#else
  (void)width;
  MarkOneByOne(bytes, blocks, ends, starts, carry);
#endif
}

}  // namespace platform
