#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "numeric/extended/double_bits.h"
#include "numeric/extended/extended_bits.h"
#include "numeric/extended/soft_value.h"

// The encoding of TSoftExtended, read and made field by field. Every operation carries a
// sign as a double's sign bit, kDoubleSignBit or 0 (signs combine by an exclusive or, and a
// store writes them as they stand); only Pack, WithSign and SignOf turn it into the
// encoding's field and back.

namespace soft {

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

constexpr TSoftExtended Pack(std::uint64_t sign, std::int32_t exponent, std::uint64_t significand) {
  TSoftExtended x;
  x.Significand = significand;
  x.Exponent = static_cast<std::uint32_t>(exponent);
  x.Negative = (sign >> 63) != 0;
  return x;
}

// As a shift, not a select, so that signs combined and tested again fold back to the field.
constexpr std::uint64_t SignOf(TSoftExtended x) {
  return std::uint64_t{x.Negative} << 63;
}
constexpr std::int32_t ExponentOf(TSoftExtended x) {
  return static_cast<std::int32_t>(x.Exponent);
}

// The classes of an encoding. An exponent other than zero with the integer bit clear
// (unnormals, pseudo-infinities, pseudo-NaNs) is an encoding the x87 unit refuses.
// Exponent fields 1 to 0x7FFE, as one unsigned comparison.
constexpr std::uint32_t NormalExponentOffset(TSoftExtended x) {
  return static_cast<std::uint32_t>(ExponentOf(x) - 1);
}
constexpr bool IsNormalEncoding(TSoftExtended x) {
  return NormalExponentOffset(x) < kExtendedMaxExponent - 1 && (x.Significand & kIntegerBit) != 0;
}
// Both normal, in two tests rather than six.
constexpr bool AreNormalEncodings(TSoftExtended a, TSoftExtended b) {
  const std::uint32_t larger = std::max(NormalExponentOffset(a), NormalExponentOffset(b));
  return larger < kExtendedMaxExponent - 1 && (a.Significand & b.Significand & kIntegerBit) != 0;
}
constexpr bool IsZeroEncoding(TSoftExtended x) {
  return ExponentOf(x) == 0 && x.Significand == 0;
}
constexpr bool IsUnsupportedEncoding(TSoftExtended x) {
  return ExponentOf(x) != 0 && (x.Significand & kIntegerBit) == 0;
}
constexpr bool IsInfEncoding(TSoftExtended x) {
  return ExponentOf(x) == kExtendedMaxExponent && x.Significand == kIntegerBit;
}
constexpr bool IsNaNEncoding(TSoftExtended x) {
  return ExponentOf(x) == kExtendedMaxExponent && (x.Significand & kIntegerBit) != 0 &&
         x.Significand != kIntegerBit;
}
// NaN or unsupported: what compares unordered.
constexpr bool IsUnordered(TSoftExtended x) {
  return IsNaNEncoding(x) || IsUnsupportedEncoding(x);
}

constexpr TSoftExtended WithSign(TSoftExtended x, std::uint64_t sign) {
  x.Negative = (sign >> 63) != 0;
  return x;
}

constexpr TSoftExtended Zero(std::uint64_t sign) {
  return Pack(sign, 0, 0);
}
constexpr TSoftExtended Infinity(std::uint64_t sign) {
  return Pack(sign, kExtendedMaxExponent, kIntegerBit);
}

// A finite value as every operation computes on it, the general ones (soft_*.h) and the
// hot loop's (soft_loop.h): (-1)^(Sign >> 63) * Significand * 2^(Exponent - 63), the
// significand with its integer bit set, or an exact zero (Significand 0). The exponent is
// unbiased and may lie below the normal range; a zero's lies far below every non-zero
// value's (kZeroExponent), so that a zero is the smaller operand of any sum with a non-zero
// value and aligns to nothing. Sign is the sign bit, as everywhere (SignOf).
inline constexpr std::int64_t kZeroExponent = -(std::int64_t{1} << 40);

struct TUnpacked {
  std::uint64_t Significand = 0;
  std::int64_t Exponent = kZeroExponent;
  std::uint64_t Sign = 0;
};

// A normal encoding as it stands.
[[gnu::always_inline]] constexpr TUnpacked UnpackNormal(TSoftExtended x) {
  return {x.Significand, std::int64_t{ExponentOf(x)} - kExtendedBias, SignOf(x)};
}

// Any finite, non-zero value of a supported encoding, normalised.
constexpr TUnpacked Unpack(TSoftExtended x) {
  std::int64_t e = ExponentOf(x);
  std::uint64_t s = x.Significand;
  if (e == 0) {  // subnormal (or pseudo-denormal, integer bit set): the exponent of 1
    const int shift = std::countl_zero(s);
    s <<= shift;
    e = 1 - shift;
  }
  return {s, e - kExtendedBias, SignOf(x)};
}

}  // namespace soft
