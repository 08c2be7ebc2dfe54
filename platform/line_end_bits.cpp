#include "platform/line_end_bits.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELTRANO_X86 1
#endif

namespace platform {
namespace {

#if PELTRANO_X86
void MarkWithSse2(const char* bytes, std::size_t blocks, std::uint64_t* bits) {
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  for (std::size_t block = 0; block < blocks; ++block, bytes += 64) {
    std::uint64_t word = 0;
    for (int part = 0; part < 4; ++part) {
      __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(chunk, carriageReturn), _mm_cmpeq_epi8(chunk, lineFeed));
      word |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends))) << (16 * part);
    }
    bits[block] = word;
  }
}

[[gnu::target("avx2")]] void MarkWithAvx2(const char* bytes, std::size_t blocks, std::uint64_t* bits) {
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  for (std::size_t block = 0; block < blocks; ++block, bytes += 64) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    __m256i lowEnds = _mm256_or_si256(_mm256_cmpeq_epi8(low, carriageReturn), _mm256_cmpeq_epi8(low, lineFeed));
    __m256i highEnds = _mm256_or_si256(_mm256_cmpeq_epi8(high, carriageReturn), _mm256_cmpeq_epi8(high, lineFeed));
    bits[block] = static_cast<std::uint32_t>(_mm256_movemask_epi8(lowEnds)) |
                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(highEnds))) << 32;
  }
}
#else
void MarkOneByOne(const char* bytes, std::size_t blocks, std::uint64_t* bits) {
  for (std::size_t block = 0; block < blocks; ++block, bytes += 64) {
    std::uint64_t word = 0;
    for (int at = 0; at < 64; ++at)
      if (bytes[at] == '\r' || bytes[at] == '\n') word |= std::uint64_t{1} << at;
    bits[block] = word;
  }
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

void MarkLineEnds(const char* bytes, std::size_t blocks, std::uint64_t* bits, VectorWidth width) {
#if PELTRANO_X86
  if (width == VectorWidth::kAvx2) return MarkWithAvx2(bytes, blocks, bits);
  MarkWithSse2(bytes, blocks, bits);
#else
  (void)width;
  MarkOneByOne(bytes, blocks, bits);
#endif
}

}  // namespace platform
