#pragma once

#include <utility>

#include "numeric/extended/soft_align.h"
#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"

// Addition and subtraction: the smaller operand aligned with every bit shifted out jammed,
// the sum or difference rounded once.
namespace soft {

// x + y, y's sign as it is to be added; both finite, zeros included. An exact zero result
// of operands of opposite signs is +0, of one sign that sign. The kernel of the general
// sum below and of the hot loop's (soft_loop.h), which first takes a y far below x as x.
//
// Where a sum's carry or a difference's cancelled place changes, and where one term lies
// more than 65 binades above the other, the kernel branches rather than selects: a long
// run's states change slowly (one that changes fast soon overflows, or repeats), so these
// are foreseen, and as selects they cost the hot loop dearly (docs/performance.md).
[[gnu::always_inline]] constexpr TUnpacked AddUnpacked(TUnpacked x, TUnpacked y) {
  // A term whose top lies more than 65 places below the other's is under a quarter of the
  // larger one's ulp: the sum rounds to the larger term, whatever the signs (the larger
  // non-zero, as a zero is the larger only of another zero).
  if (x.Exponent - y.Exponent < -65 && y.Significand != 0) return y;
  const bool x_smaller =
      x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand);
  if (x_smaller) std::swap(x, y);
  const std::int64_t distance = x.Exponent - y.Exponent;
  std::uint64_t high = 0, rest = 0;
  Align(y.Significand, distance, high, rest);
  if (x.Sign == y.Sign) {
    const std::uint64_t sum = x.Significand + high;
    if (sum >= high) return Round(x.Sign, x.Exponent, sum, rest);
    // A carry takes one place more. Only a term aligned by under 64 places carries, and
    // that shift jams nothing: the rest's last bit, shifted out here, is clear.
    return Round(x.Sign, x.Exponent + 1, sum >> 1 | kIntegerBit, sum << 63 | rest >> 1);
  }
  // Exact cancellation, of equal values or of two zeros (whatever their exponents): +0.
  if (x.Significand == high && rest == 0) return {};
  // |x| > |y|
  const TNormalDifference d = SubtractAlignedBits(x.Exponent, distance, x.Significand, high, rest);
  return Round(x.Sign, d.Exponent, d.High, d.Low);
}

constexpr TSoftExtended AddUnusual(TSoftExtended a, TSoftExtended b, std::uint64_t b_sign) {
  const std::uint64_t a_sign = SignOf(a);
  if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
  const bool a_inf = IsInfEncoding(a), b_inf = IsInfEncoding(b);
  if (a_inf && b_inf) return a_sign == b_sign ? a : kDefaultNaN;
  if (a_inf) return a;
  if (b_inf) return Infinity(b_sign);
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  // Zeros of opposite signs add to +0, as every exact zero sum does.
  if (a_zero && b_zero) return Zero(a_sign & b_sign);
  if (b_zero) return Canonical(a);
  if (a_zero) return WithSign(Canonical(b), b_sign);
  TUnpacked y = Unpack(b);
  y.Sign = b_sign;
  return Pack(AddUnpacked(Unpack(a), y));
}

// a + b where b's sign is taken as `b_sign` (so that a - b negates no NaN).
[[gnu::always_inline]] constexpr TSoftExtended AddSigned(TSoftExtended a, TSoftExtended b,
                                                         std::uint64_t b_sign) {
  if (AreNormalEncodings(a, b)) [[likely]] {
    TUnpacked y = UnpackNormal(b);
    y.Sign = b_sign;
    return Pack(AddUnpacked(UnpackNormal(a), y));
  }
  // Zeros are common too: a harvest of 0, predators died out.
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  const bool a_normal = IsNormalEncoding(a), b_normal = IsNormalEncoding(b);
  if (a_normal && b_zero) return a;
  if (a_zero && b_normal) return WithSign(b, b_sign);
  if (a_zero && b_zero) return Zero(SignOf(a) & b_sign);
  return AddUnusual(a, b, b_sign);
}

[[gnu::always_inline]] constexpr TSoftExtended Add(TSoftExtended a, TSoftExtended b) {
  return AddSigned(a, b, SignOf(b));
}

[[gnu::always_inline]] constexpr TSoftExtended Subtract(TSoftExtended a, TSoftExtended b) {
  return AddSigned(a, b, SignOf(b) ^ kDoubleSignBit);
}

}  // namespace soft
