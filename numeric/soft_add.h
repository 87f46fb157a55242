#pragma once

#include <bit>
#include <utility>

#include "numeric/soft_round.h"
#include "numeric/soft_specials.h"

// Addition and subtraction: the operands aligned with every bit shifted out jammed, the
// sum or difference rounded once.
namespace soft {

// x + y for |x| >= |y| of one sign, both finite and non-zero.
constexpr TSoftExtended AddAligned(TUnpacked x, TUnpacked y) {
  std::uint64_t high = y.Significand, rest = 0;
  ShiftRightJam(high, rest, x.Exponent - y.Exponent);
  std::uint64_t sum = x.Significand + high;
  std::int64_t exponent = x.Exponent;
  if (sum < high) {  // carried: one more place
    rest = (sum << 63) | (rest >> 1) | (rest & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exponent;
  }
  return RoundPack(x.Sign, exponent, sum, rest);
}

// x - y for |x| > |y| of one sign, both finite and non-zero; the result has x's sign.
// Beyond one place of alignment at most one bit cancels, so the jammed bit stays far
// below the rounding point.
constexpr TSoftExtended SubtractAligned(TUnpacked x, TUnpacked y) {
  std::uint64_t high = y.Significand, rest = 0;
  ShiftRightJam(high, rest, x.Exponent - y.Exponent);
  std::uint64_t low = 0 - rest;
  std::uint64_t difference = x.Significand - high - (rest != 0 ? 1 : 0);
  std::int64_t exponent = x.Exponent;
  if (difference == 0) {  // only with an alignment of one place or none, which is exact
    difference = low;
    low = 0;
    exponent -= 64;
  }
  const int shift = std::countl_zero(difference);
  if (shift != 0) {
    difference = (difference << shift) | (low >> (64 - shift));
    low <<= shift;
    exponent -= shift;
  }
  return RoundPack(x.Sign, exponent, difference, low);
}

// a + b where b's sign is taken as `b_sign` (so that a - b negates no NaN).
constexpr TSoftExtended AddSigned(TSoftExtended a, TSoftExtended b, bool b_sign) {
  const bool a_sign = SignOf(a);
  if (!IsNormalEncoding(a) || !IsNormalEncoding(b)) {
    if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
    const bool a_inf = IsInfEncoding(a), b_inf = IsInfEncoding(b);
    if (a_inf && b_inf) return a_sign == b_sign ? a : kDefaultNaN;
    if (a_inf) return a;
    if (b_inf) return Infinity(b_sign);
    const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
    // Zeros of opposite signs add to +0, as every exact zero sum does.
    if (a_zero && b_zero) return Zero(a_sign && b_sign);
    if (b_zero) return Canonical(a);
    if (a_zero) return WithSign(Canonical(b), b_sign);
  }
  TUnpacked x = Unpack(a), y = Unpack(b);
  y.Sign = b_sign;
  const bool x_smaller =
      x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand);
  if (x_smaller) std::swap(x, y);
  if (x.Sign == y.Sign) return AddAligned(x, y);
  if (x.Exponent == y.Exponent && x.Significand == y.Significand) return Zero(false);
  return SubtractAligned(x, y);
}

constexpr TSoftExtended Add(TSoftExtended a, TSoftExtended b) {
  return AddSigned(a, b, SignOf(b));
}

constexpr TSoftExtended Subtract(TSoftExtended a, TSoftExtended b) {
  return AddSigned(a, b, !SignOf(b));
}

}  // namespace soft
