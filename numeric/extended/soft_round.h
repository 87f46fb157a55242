#pragma once

#include <cstdint>

#include "numeric/extended/soft_format.h"

// The one rounding step that every operation shares, the general ones and the hot loop's: a
// significand with the bits below it (rest: its top bit is the half, the others are exact
// or jammed into bit 0), rounded to nearest with ties to even. The range of the encoding
// (infinity above it, the subnormal grid below it) is the packing's, apart.
namespace soft {

// (high:rest) shifted right by `count` places; every bit shifted out of rest is jammed into
// its bit 0, so that "above a half", "a half" and "below" survive any shift.
constexpr void ShiftRightJam(std::uint64_t& high, std::uint64_t& rest, std::int64_t count) {
  if (count <= 0) return;
  if (count < 64) {
    const bool lost = (rest << (64 - count)) != 0;
    rest = (high << (64 - count)) | (rest >> count) | (lost ? 1 : 0);
    high >>= count;
  } else if (count == 64) {
    rest = high | (rest != 0 ? 1 : 0);
    high = 0;
  } else if (count < 128) {
    const bool lost = rest != 0 || (high << (128 - count)) != 0;
    rest = (high >> (count - 64)) | (lost ? 1 : 0);
    high = 0;
  } else {
    rest = (high | rest) != 0 ? 1 : 0;
    high = 0;
  }
}

// high rounded by rest: up where rest is above a half, or a half with high odd. A carry out
// of 64 bits wraps to 0, below high.
constexpr std::uint64_t RoundNearestEven(std::uint64_t high, std::uint64_t rest) {
  // rest + (half - 1) + (high odd) carries out of 64 bits exactly when rounding goes up;
  // an add with carry, not a branch, as the rest is as likely above a half as below.
  constexpr std::uint64_t below_half = (std::uint64_t{1} << 63) - 1;
  std::uint64_t ignored = 0;
  const bool up = __builtin_add_overflow(rest, below_half + (high & 1), &ignored);
  return high + (up ? 1 : 0);
}

// sign * (significand + rest / 2^64) * 2^(exponent - 63), significand with its integer bit
// set (or 0 with rest 0, an exact zero), rounded to 64 bits. A carry out of 64 bits (a
// significand of all ones, rounded up) gives the next power of two. Taken as a branch: it
// is all but never taken.
[[gnu::always_inline]] constexpr TUnpacked Round(std::uint64_t sign, std::int64_t exponent,
                                                 std::uint64_t significand, std::uint64_t rest) {
  const std::uint64_t rounded = RoundNearestEven(significand, rest);
  if (rounded < significand) [[unlikely]] {
    return {kIntegerBit, exponent + 1, sign};
  }
  return {rounded, exponent, sign};
}

inline constexpr std::int64_t kMinNormalExponent = 1 - kExtendedBias;

// The packed value of an exponent outside the normal range: infinity above it; below it
// the value rounded once more, onto the subnormal grid, where it is not exact there.
// Left to the compiler to place: a call out of line costs WebAssembly dearly, as its values
// then travel through memory.
constexpr TSoftExtended RoundPackUnusual(std::uint64_t sign, std::int64_t exponent,
                                         std::uint64_t significand, std::uint64_t rest) {
  std::int64_t biased = exponent + kExtendedBias;
  if (biased >= kExtendedMaxExponent) return Infinity(sign);
  ShiftRightJam(significand, rest, 1 - biased);
  const std::uint64_t rounded = RoundNearestEven(significand, rest);
  // A subnormal that rounds up to the integer bit is the smallest normal.
  biased = (rounded & kIntegerBit) != 0 ? 1 : 0;
  return Pack(sign, static_cast<std::int32_t>(biased), rounded);
}

// A value rounded to 64 bits (or exact), packed. Below the normal range it is a sum's, a
// difference's or a remainder's, whose exact value lies on the subnormal grid there, or an
// exact zero.
[[gnu::always_inline]] constexpr TSoftExtended Pack(TUnpacked r) {
  const std::int64_t biased = r.Exponent + kExtendedBias;
  if (static_cast<std::uint64_t>(biased - 1) < kExtendedMaxExponent - 1) [[likely]] {
    return Pack(r.Sign, static_cast<std::int32_t>(biased), r.Significand);
  }
  if (r.Significand == 0) return Zero(r.Sign);
  return RoundPackUnusual(r.Sign, r.Exponent, r.Significand, 0);
}

// The extended value of sign * (significand + rest / 2^64) * 2^(exponent - 63), significand
// with its integer bit set, where the exact value may lie below the normal range (a
// product, a quotient, a scaled value): rounded once, to 64 bits within the range, onto
// the subnormal grid below it, to infinity above it.
[[gnu::always_inline]] constexpr TSoftExtended RoundPack(std::uint64_t sign, std::int64_t exponent,
                                                         std::uint64_t significand,
                                                         std::uint64_t rest) {
  if (static_cast<std::uint64_t>(exponent - kMinNormalExponent) <
      std::uint64_t{kExtendedMaxExponent} - 1) [[likely]] {
    return Pack(Round(sign, exponent, significand, rest));
  }
  return RoundPackUnusual(sign, exponent, significand, rest);
}

// A finite, non-zero value in the encoding the unit gives its results: a pseudo-denormal
// becomes the smallest normal it is worth.
constexpr TSoftExtended Canonical(TSoftExtended x) {
  return Pack(Unpack(x));
}

}  // namespace soft
