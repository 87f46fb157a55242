#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended/soft_convert.h"
#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"

// The integral parts that Round and the result texts take, and scaling by a power of two.
namespace soft {

// x rounded to an integer: to nearest with ties to even, or down (floor).
enum class TToIntegral { NearestEven, Down };

constexpr TSoftExtended ToIntegral(TSoftExtended x, TToIntegral mode) {
  if (IsUnordered(x)) return PropagateNaN(x);
  if (IsInfEncoding(x) || IsZeroEncoding(x)) return x;
  const TUnpacked u = Unpack(x);
  const std::int64_t e = u.Exponent;
  if (e >= 63) return x;  // already an integer
  std::uint64_t high = u.Significand, rest = 0;
  ShiftRightJam(high, rest, 63 - e);
  std::uint64_t magnitude = high;
  if (mode == TToIntegral::NearestEven) {
    magnitude = RoundNearestEven(high, rest);
  } else if (u.Sign != 0 && rest != 0) {
    magnitude = high + 1;
  }
  if (magnitude == 0) return Zero(u.Sign);
  return FromMagnitude(u.Sign, magnitude);
}

// The exact remainder x - trunc(x / y) * y, with x's sign.
constexpr TSoftExtended Remainder(TSoftExtended x, TSoftExtended y) {
  if (IsUnordered(x) || IsUnordered(y)) return PropagateNaN(x, y);
  if (IsInfEncoding(x) || IsZeroEncoding(y)) return kDefaultNaN;
  if (IsZeroEncoding(x)) return x;
  if (IsInfEncoding(y)) return Canonical(x);
  const TUnpacked a = Unpack(x), b = Unpack(y);
  if (a.Exponent < b.Exponent) return Canonical(x);
  // (a.Significand * 2^(ea - eb)) mod b.Significand, one place at a time.
  std::uint64_t r = a.Significand >= b.Significand ? a.Significand - b.Significand : a.Significand;
  for (std::int64_t k = a.Exponent - b.Exponent; k > 0; --k) {
    const bool carry = (r & kIntegerBit) != 0;
    r <<= 1;
    if (carry || r >= b.Significand) r -= b.Significand;
  }
  if (r == 0) return Zero(a.Sign);
  const int shift = std::countl_zero(r);
  return RoundPack(a.Sign, b.Exponent - shift, r << shift, 0);
}

// x * 2^n, rounded where it leaves the normal range.
constexpr TSoftExtended ScaleByPowerOfTwo(TSoftExtended x, int n) {
  if (IsUnordered(x)) return PropagateNaN(x);
  if (IsInfEncoding(x) || IsZeroEncoding(x)) return x;
  const TUnpacked u = Unpack(x);
  constexpr int limit = 1 << 17;  // far past both ends of the range
  const int clamped = n > limit ? limit : n < -limit ? -limit : n;
  return RoundPack(u.Sign, u.Exponent + clamped, u.Significand, 0);
}

}  // namespace soft
