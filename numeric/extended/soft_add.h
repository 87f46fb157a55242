#pragma once

#include <bit>
#include <utility>

#include "numeric/extended/soft_align.h"
#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"

// Addition and subtraction: the operands aligned with every bit shifted out jammed, the
// sum or difference rounded once.
namespace soft {

// x + y for |x| >= |y| of one sign, both finite and non-zero.
[[gnu::always_inline]] constexpr TSoftExtended AddAligned(TUnpacked x, TUnpacked y) {
  const std::int64_t distance = std::int64_t{x.Exponent} - y.Exponent;
  std::uint64_t high = 0, rest = 0;
  Align(y.Significand, distance, high, rest);
  const std::uint64_t sum = x.Significand + high;
  // A carry takes one more place; chosen without a branch, as it is hard to foresee.
  const std::uint64_t carry = sum < high ? 1 : 0, mask = 0 - carry;
  rest = (sum << 63 & mask) | rest >> carry | (rest & carry);
  return RoundPack(x.Sign, std::int64_t{x.Exponent} + static_cast<std::int64_t>(carry),
                   sum >> carry | carry << 63, rest);
}

// x - y for |x| > |y| of one sign, both finite and non-zero; the result has x's sign.
[[gnu::always_inline]] constexpr TSoftExtended SubtractAligned(TUnpacked x, TUnpacked y) {
  const std::int64_t distance = std::int64_t{x.Exponent} - y.Exponent;
  std::uint64_t high = 0, rest = 0;
  Align(y.Significand, distance, high, rest);
  const TNormalDifference d = SubtractAlignedBits(x.Exponent, distance, x.Significand, high, rest);
  return RoundPack(x.Sign, d.Exponent, d.High, d.Low);
}

// Both finite and non-zero, of any supported encoding; y's sign as it is to be added.
[[gnu::always_inline]] constexpr TSoftExtended AddUnpacked(TUnpacked x, TUnpacked y) {
  const bool x_smaller =
      x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand);
  if (x_smaller) std::swap(x, y);
  if (x.Sign == y.Sign) return AddAligned(x, y);
  if (x.Exponent == y.Exponent && x.Significand == y.Significand) return Zero(false);
  return SubtractAligned(x, y);
}

constexpr TSoftExtended AddUnusual(TSoftExtended a, TSoftExtended b, bool b_sign) {
  const bool a_sign = SignOf(a);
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
  TUnpacked y = Unpack(b);
  y.Sign = b_sign;
  return AddUnpacked(Unpack(a), y);
}

// a + b where b's sign is taken as `b_sign` (so that a - b negates no NaN).
[[gnu::always_inline]] constexpr TSoftExtended AddSigned(TSoftExtended a, TSoftExtended b,
                                                         bool b_sign) {
  if (AreNormalEncodings(a, b)) [[likely]] {
    return AddUnpacked({SignOf(a), ExponentOf(a), a.Significand},
                       {b_sign, ExponentOf(b), b.Significand});
  }
  // Zeros are common too: a harvest of 0, predators died out.
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  const bool a_normal = IsNormalEncoding(a), b_normal = IsNormalEncoding(b);
  if (a_normal && b_zero) return a;
  if (a_zero && b_normal) return WithSign(b, b_sign);
  if (a_zero && b_zero) return Zero(SignOf(a) && b_sign);
  return AddUnusual(a, b, b_sign);
}

[[gnu::always_inline]] constexpr TSoftExtended Add(TSoftExtended a, TSoftExtended b) {
  return AddSigned(a, b, SignOf(b));
}

[[gnu::always_inline]] constexpr TSoftExtended Subtract(TSoftExtended a, TSoftExtended b) {
  return AddSigned(a, b, !SignOf(b));
}

}  // namespace soft
