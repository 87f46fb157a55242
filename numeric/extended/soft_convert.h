#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"

// Conversions between the extended value, doubles and 64-bit integers, as the x87 unit's
// loads and stores make them.
namespace soft {

// An infinity or a NaN (exponent field 0x7FF); FromDouble takes every other double.
constexpr TSoftExtended FromUnusualDouble(std::uint64_t bits) {
  const std::uint64_t sign = bits & kDoubleSignBit;
  const std::uint64_t fraction = bits & kDoubleFraction;
  if (fraction == 0) return Infinity(sign);
  return Pack(sign, kExtendedMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
}

// A double, exactly: a subnormal normalised, a zero exact. An infinity or a NaN (exponent
// field 0x7FF) clears the top bit of check, and its fields are no value. The load of the
// general operations and of the hot loop's.
[[gnu::always_inline]] constexpr TUnpacked UnpackDouble(std::uint64_t bits, std::uint64_t& check) {
  const auto field = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kDoubleFraction;
  TUnpacked x;
  x.Sign = bits & kDoubleSignBit;
  if (field != 0) [[likely]] {
    x.Significand = (fraction | std::uint64_t{1} << 52) << 11;
    x.Exponent = field - 1023;
    check &= field != 0x7FF ? ~std::uint64_t{0} : 0;
  } else if (fraction != 0) {  // a subnormal: predators dying out
    const int shift = std::countl_zero(fraction);
    x.Significand = fraction << shift;
    x.Exponent = 63 - 1074 - shift;
  }
  return x;
}

// Every double is exact in the extended format, and normal there but for the zeros; a
// signalling NaN is loaded quieted.
[[gnu::always_inline]] constexpr TSoftExtended FromDouble(double value) {
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  if ((bits & kDoubleInfinityBits) != kDoubleInfinityBits) [[likely]] {
    std::uint64_t finite = ~std::uint64_t{0};
    const TUnpacked x = UnpackDouble(bits, finite);
    // Zeros are common too: a harvest of 0, predators dying out.
    if (x.Significand == 0) return Zero(x.Sign);
    return Pack(x.Sign, static_cast<std::int32_t>(x.Exponent + kExtendedBias), x.Significand);
  }
  return FromUnusualDouble(bits);
}

constexpr TSoftExtended FromMagnitude(std::uint64_t sign, std::uint64_t magnitude) {
  if (magnitude == 0) return Zero(0);
  const int shift = std::countl_zero(magnitude);
  return Pack(sign, kExtendedBias + 63 - shift, magnitude << shift);
}

constexpr TSoftExtended FromInt64(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  return FromMagnitude(bits & kDoubleSignBit, value < 0 ? 0 - bits : bits);
}

// A significand rounded at bit `shift` (0 to 63), as a store rounds it: for a normal
// double at bit 11, further right for a subnormal one.
[[gnu::always_inline]] constexpr std::uint64_t DoubleSignificand(std::uint64_t significand,
                                                                 std::int64_t shift) {
  // Two shifts for the rest: shift may be 0.
  return RoundNearestEven(significand >> shift, significand << 1 << (63 - shift));
}

// The double of a rounded significand m and the exponent field below it (base, 0 for a
// subnormal): m is below 2^53, or 2^53 after a carry, which moves into the exponent field
// by itself; a subnormal's m is its encoding, and its carry to 2^52 the smallest normal.
[[gnu::always_inline]] constexpr double DoubleFromFields(std::uint64_t sign, std::int64_t base,
                                                         std::uint64_t m) {
  return __builtin_bit_cast(double, sign | ((static_cast<std::uint64_t>(base) << 52) + m));
}

// The store's rounding of a finite x below 2^1023, zeros included: to nearest, ties to
// even, straight onto the subnormal grid below the normal range (from 2^1023 up, a zero
// of x's sign: no value the store gives). The store of the general
// operations and of the hot loop's.
[[gnu::always_inline]] constexpr double StoreBelow1023(TUnpacked x) {
  const std::int64_t e = x.Exponent;  // x in [2^e, 2^(e+1))
  // From the smallest subnormal double, 2^-1074, up: the significand rounded at bit 11 for
  // a normal double, further right for a subnormal one.
  if (e >= -1074 && e < 1023) [[likely]] {
    const std::int64_t shift = e >= -1022 ? 11 : 11 - 1022 - e;  // at most 63
    return DoubleFromFields(x.Sign, e >= -1022 ? e + 1022 : 0,
                            DoubleSignificand(x.Significand, shift));
  }
  // Zero stays zero. Below half the smallest subnormal the store gives zero; from the half
  // (a tie, to the even zero) to the smallest subnormal it gives that one or zero.
  const std::uint64_t m = e == -1075 && x.Significand != kIntegerBit ? 1 : 0;
  return __builtin_bit_cast(double, x.Sign | (e < -1074 ? m : 0));
}

// The store from 2^1023 up, and of infinities, NaNs and unsupported encodings.
constexpr double ToUnusualDouble(TSoftExtended x) {
  std::uint64_t bits = SignOf(x);
  if (IsUnsupportedEncoding(x)) {
    bits = kDoubleDefaultNaNBits;
  } else if (IsNaNEncoding(x)) {
    bits |= 0x7FF8000000000000 | ((x.Significand >> 11) & kDoubleFraction);
  } else if (IsInfEncoding(x)) {
    bits |= kDoubleInfinityBits;
  } else {  // from 2^1023 up: a carry out of the largest binade gives infinity
    const TUnpacked u = UnpackNormal(x);
    const std::uint64_t m = RoundNearestEven(u.Significand >> 11, u.Significand << 53);
    const std::int64_t biased = u.Exponent + 1023 + static_cast<std::int64_t>(m >> 53);
    bits |= biased >= 0x7FF
                ? kDoubleInfinityBits
                : static_cast<std::uint64_t>(biased) << 52 | ((m >> (m >> 53)) & kDoubleFraction);
  }
  return __builtin_bit_cast(double, bits);
}

// The store into a double: one rounding to nearest, ties to even, straight onto the
// subnormal grid below the normal range; beyond the largest double, infinity.
[[gnu::always_inline]] constexpr double ToDouble(TSoftExtended x) {
  // Every supported finite encoding below 2^1023 with its integer bit: normals, and
  // pseudo-denormals, which lie far below half the smallest subnormal double.
  if ((x.Significand & kIntegerBit) != 0 && ExponentOf(x) < kExtendedBias + 1023) [[likely]] {
    return StoreBelow1023(UnpackNormal(x));
  }
  // Zeros and subnormals, far below half the smallest subnormal double too.
  if (ExponentOf(x) == 0) return __builtin_bit_cast(double, SignOf(x));
  return ToUnusualDouble(x);
}

// Truncation toward zero; a NaN, an infinity or a value outside the range gives the
// "integer indefinite", 0x8000000000000000.
constexpr std::int64_t ToInt64(TSoftExtended x) {
  constexpr std::int64_t indefinite = INT64_MIN;
  if (IsUnordered(x) || IsInfEncoding(x)) return indefinite;
  if (IsZeroEncoding(x)) return 0;
  const TUnpacked u = Unpack(x);
  const std::int64_t e = u.Exponent;
  if (e < 0) return 0;
  if (e >= 63) return indefinite;  // -2^63 included: the same bits
  const std::uint64_t magnitude = u.Significand >> (63 - e);
  return static_cast<std::int64_t>(u.Sign != 0 ? 0 - magnitude : magnitude);
}

}  // namespace soft
