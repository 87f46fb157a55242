#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"

// Conversions between the extended value, doubles and 64-bit integers, as the x87 unit's
// loads and stores make them.
namespace soft {

inline constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << 52) - 1;
inline constexpr std::uint64_t kDoubleSign = std::uint64_t{1} << 63;

// An infinity or a NaN (exponent field 0x7FF); FromDouble takes every other double.
constexpr TSoftExtended FromUnusualDouble(std::uint64_t bits) {
  const bool sign = (bits >> 63) != 0;
  const std::uint64_t fraction = bits & kDoubleFraction;
  if (fraction == 0) return Infinity(sign);
  return Pack(sign, kExtendedMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
}

// Every double is exact in the extended format; a signalling NaN is loaded quieted.
[[gnu::always_inline]] constexpr TSoftExtended FromDouble(double value) {
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  if (exponent != 0 && exponent != 0x7FF) [[likely]] {
    return Pack((bits >> 63) != 0, exponent - 1023 + kExtendedBias,
                (bits | kIntegerBit >> 11) << 11);
  }
  // Zeros and subnormals are common too: a harvest of 0, predators dying out.
  const std::uint64_t fraction = bits & kDoubleFraction;
  if (exponent == 0) {
    if (fraction == 0) return Zero((bits >> 63) != 0);
    const int shift = std::countl_zero(fraction);  // fraction * 2^-1074, normalised
    return Pack((bits >> 63) != 0, kExtendedBias + 63 - 1074 - shift, fraction << shift);
  }
  return FromUnusualDouble(bits);
}

constexpr TSoftExtended FromMagnitude(bool sign, std::uint64_t magnitude) {
  if (magnitude == 0) return Zero(false);
  const int shift = std::countl_zero(magnitude);
  return Pack(sign, kExtendedBias + 63 - shift, magnitude << shift);
}

constexpr TSoftExtended FromInt64(std::int64_t value) {
  const bool sign = value < 0;
  return FromMagnitude(sign, sign ? 0 - static_cast<std::uint64_t>(value) : value);
}

constexpr double ToUnusualDouble(TSoftExtended x) {
  const std::uint64_t sign = SignOf(x) ? kDoubleSign : 0;
  std::uint64_t bits = sign;
  if (IsUnsupportedEncoding(x)) {
    bits = 0xFFF8000000000000;  // the default NaN
  } else if (IsNaNEncoding(x)) {
    bits |= 0x7FF8000000000000 | ((x.Significand >> 11) & kDoubleFraction);
  } else if (IsInfEncoding(x)) {
    bits |= 0x7FF0000000000000;
  } else if (!IsZeroEncoding(x)) {
    const TUnpacked u = Unpack(x);
    const std::int64_t e = std::int64_t{u.Exponent} - kExtendedBias;  // x in [2^e, 2^(e+1))
    std::uint64_t high = u.Significand, rest = 0;
    ShiftRightJam(high, rest, e >= -1022 ? 11 : 11 + (-1022 - e));
    const std::uint64_t m = RoundNearestEven(high, rest);
    if (e < -1022) {
      bits |= m;  // a subnormal, or 2^52 for the smallest normal: the encoding is m itself
    } else {
      const bool carried = m >> 53 != 0;
      const std::int64_t biased = e + 1023 + (carried ? 1 : 0);
      if (biased >= 0x7FF) {
        bits |= 0x7FF0000000000000;
      } else {
        bits |=
            static_cast<std::uint64_t>(biased) << 52 | ((carried ? m >> 1 : m) & kDoubleFraction);
      }
    }
  }
  return __builtin_bit_cast(double, bits);
}

// The store into a double: one rounding to nearest, ties to even, straight onto the
// subnormal grid below the normal range; beyond the largest double, infinity.
[[gnu::always_inline]] constexpr double ToDouble(TSoftExtended x) {
  // Values from the smallest subnormal double, 2^-1074, up to below 2^1023 (a carry out of
  // the largest binade goes the long way, to infinity): the significand rounded at bit 11
  // for a normal double, further right for a subnormal one.
  const std::int32_t e = ExponentOf(x) - kExtendedBias;  // x in [2^e, 2^(e+1))
  if (e >= -1074 && e < 1023 && (x.Significand & kIntegerBit) != 0) [[likely]] {
    const int shift = e >= -1022 ? 11 : 11 - 1022 - e;  // at most 63
    const std::uint64_t m =
        RoundNearestEven(x.Significand >> shift, x.Significand << 1 << (63 - shift));
    // m is below 2^53, or 2^53 after a carry, which moves into the exponent field by itself;
    // a subnormal's m is its encoding, and its carry to 2^52 the smallest normal.
    const auto base = static_cast<std::uint64_t>(e >= -1022 ? e + 1022 : 0);
    const std::uint64_t sign = SignOf(x) ? kDoubleSign : 0;
    return __builtin_bit_cast(double, sign | ((base << 52) + m));
  }
  // Below half the smallest subnormal the store gives zero; from the half (a tie, to the
  // even zero) to the smallest subnormal it gives that one or zero.
  if (e < -1074 && e >= 1 - kExtendedBias && (x.Significand & kIntegerBit) != 0) {
    const std::uint64_t m = e == -1075 && x.Significand != kIntegerBit ? 1 : 0;
    return __builtin_bit_cast(double, (SignOf(x) ? kDoubleSign : 0) | m);
  }
  if (IsZeroEncoding(x)) return SignOf(x) ? -0.0 : 0.0;
  return ToUnusualDouble(x);
}

// Truncation toward zero; a NaN, an infinity or a value outside the range gives the
// "integer indefinite", 0x8000000000000000.
constexpr std::int64_t ToInt64(TSoftExtended x) {
  constexpr std::int64_t indefinite = INT64_MIN;
  if (IsUnordered(x) || IsInfEncoding(x)) return indefinite;
  if (IsZeroEncoding(x)) return 0;
  const TUnpacked u = Unpack(x);
  const std::int64_t e = std::int64_t{u.Exponent} - kExtendedBias;
  if (e < 0) return 0;
  if (e >= 63) return indefinite;  // -2^63 included: the same bits
  const std::uint64_t magnitude = u.Significand >> (63 - e);
  return static_cast<std::int64_t>(u.Sign ? 0 - magnitude : magnitude);
}

}  // namespace soft
