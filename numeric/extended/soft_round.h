#pragma once

#include <cstdint>

#include "numeric/extended/soft_format.h"

// The one rounding step that every operation shares: a significand with the bits below it
// (Rest: its top bit is the half, the others are exact or jammed into bit 0), rounded to
// nearest with ties to even.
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
// of 64 bits wraps to 0, which the caller sees.
constexpr std::uint64_t RoundNearestEven(std::uint64_t high, std::uint64_t rest) {
  // rest + (half - 1) + (high odd) carries out of 64 bits exactly when rounding goes up;
  // an add with carry, not a branch, as the rest is as likely above a half as below.
  constexpr std::uint64_t below_half = (std::uint64_t{1} << 63) - 1;
  std::uint64_t ignored = 0;
  const bool up = __builtin_add_overflow(rest, below_half + (high & 1), &ignored);
  return high + (up ? 1 : 0);
}

// RoundPack where the result leaves the normal range or the rounding carries. The unusual
// paths are left to the compiler to place: a call out of line costs WebAssembly dearly, as
// its values then travel through memory.
constexpr TSoftExtended RoundPackUnusual(bool sign, std::int64_t exponent,
                                         std::uint64_t significand, std::uint64_t rest) {
  if (exponent >= kExtendedMaxExponent) return Infinity(sign);
  if (exponent <= 0) {
    ShiftRightJam(significand, rest, 1 - exponent);
    exponent = 0;
  }
  const std::uint64_t rounded = RoundNearestEven(significand, rest);
  if (rounded == 0 && significand != 0) {  // carried out of 64 bits
    if (exponent + 1 >= kExtendedMaxExponent) return Infinity(sign);
    return Pack(sign, static_cast<std::int32_t>(exponent + 1), kIntegerBit);
  }
  // A subnormal that rounds up to the integer bit is the smallest normal.
  if (exponent == 0 && (rounded & kIntegerBit) != 0) exponent = 1;
  return Pack(sign, static_cast<std::int32_t>(exponent), rounded);
}

// The extended value of sign * (significand + rest / 2^64) * 2^(exponent - bias - 63),
// significand with its integer bit set: rounded to 64 bits, onto the subnormal grid below
// the normal range, to infinity above it.
[[gnu::always_inline]] constexpr TSoftExtended RoundPack(bool sign, std::int64_t exponent,
                                                         std::uint64_t significand,
                                                         std::uint64_t rest) {
  const std::uint64_t rounded = RoundNearestEven(significand, rest);
  // Normal, and no carry out of 64 bits (which leaves 0): one test for both.
  const bool usual =
      (static_cast<std::uint64_t>(exponent - 1) < kExtendedMaxExponent - 1) & (rounded != 0);
  if (usual) [[likely]] {
    return Pack(sign, static_cast<std::int32_t>(exponent), rounded);
  }
  return RoundPackUnusual(sign, exponent, significand, rest);
}

// A finite, non-zero value in the encoding the unit gives its results: a pseudo-denormal
// becomes the smallest normal it is worth.
constexpr TSoftExtended Canonical(TSoftExtended x) {
  const TUnpacked u = Unpack(x);
  return RoundPack(u.Sign, u.Exponent, u.Significand, 0);
}

}  // namespace soft
