#pragma once

#include <bit>
#include <cstdint>

// What a sum and a difference share, in the general operations (soft_add.h) and in the hot
// loop's (soft_loop.h): the smaller operand aligned with every bit shifted out jammed, and
// a difference brought back to 64 significant bits.
namespace soft {

// y's significand shifted right by count < 64 places into (high:rest), nothing lost.
[[gnu::always_inline]] constexpr void AlignNear(std::uint64_t significand, std::int64_t count,
                                                std::uint64_t& high, std::uint64_t& rest) {
  high = significand >> count;
  rest = significand << 1 << (63 - count);  // two shifts: count may be 0
}

// The same for any count >= 0: beyond 64 places what is left is jammed, and a zero stays
// zero. ShiftRightJam says the same for any rest, but a call to it costs the worst case,
// whose predators' terms are always this small, a share of its instructions
// (docs/performance.md).
[[gnu::always_inline]] constexpr void Align(std::uint64_t significand, std::int64_t count,
                                            std::uint64_t& high, std::uint64_t& rest) {
  if (count < 64) [[likely]] {
    AlignNear(significand, count, high, rest);
  } else {  // a term far smaller than the other, as a dwindling population's
    high = 0;
    rest = count < 128
               ? significand >> (count - 64) | ((significand << 1 << (127 - count)) != 0 ? 1 : 0)
               : (significand != 0 ? 1 : 0);
  }
}

// x - (high:rest) for x > high, the pair aligned `distance` places below x's exponent,
// shifted back to 64 significant bits in (High:Low) with the exponent it then has.
// Beyond one place of alignment at most one bit cancels, so the jammed bit stays far
// below the rounding point.
struct TNormalDifference {
  std::int64_t Exponent;
  std::uint64_t High, Low;
};
[[gnu::always_inline]] constexpr TNormalDifference SubtractAlignedBits(std::int64_t exponent,
                                                                       std::int64_t distance,
                                                                       std::uint64_t x,
                                                                       std::uint64_t high,
                                                                       std::uint64_t rest) {
  std::uint64_t low = 0 - rest;
  std::uint64_t difference = x - high - (rest != 0 ? 1 : 0);
  if (distance >= 2) [[likely]] {  // at most one place cancels
    if (difference >> 63 != 0) return {exponent, difference, low};
    return {exponent - 1, difference << 1 | low >> 63, low << 1};
  }
  if (difference == 0) {  // the high word cancelled; the low one is exact, and not 0
    difference = low;
    low = 0;
    exponent -= 64;
  }
  const int shift = std::countl_zero(difference);
  difference = difference << shift | low >> 1 >> (63 - shift);  // two shifts: shift may be 0
  low <<= shift;
  return {exponent - shift, difference, low};
}

}  // namespace soft
