#pragma once

#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"
#include "numeric/extended/wide_multiply.h"

// Multiplication: the exact 128-bit product of the significands, rounded once.
namespace soft {

// Both finite and non-zero, of any supported encoding.
[[gnu::always_inline]] constexpr TSoftExtended MultiplyUnpacked(TUnpacked x, TUnpacked y) {
  const TWide product = MultiplyWide(x.Significand, y.Significand);
  // The product of two integer bits lies in [2^126, 2^128): below 2^127 it takes one place
  // more, chosen without a branch, as either is as likely.
  const std::uint64_t top = product.High >> 63, more = top ^ 1;
  const std::uint64_t high = product.High << more | (product.Low >> 63 & more);
  const std::uint64_t low = product.Low << more;
  const std::int64_t exponent =
      std::int64_t{x.Exponent} + y.Exponent - kExtendedBias + static_cast<std::int64_t>(top);
  return RoundPack(x.Sign != y.Sign, exponent, high, low);
}

constexpr TSoftExtended MultiplyUnusual(TSoftExtended a, TSoftExtended b) {
  const bool sign = SignOf(a) != SignOf(b);
  if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
  const bool a_inf = IsInfEncoding(a), b_inf = IsInfEncoding(b);
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  if ((a_inf && b_zero) || (a_zero && b_inf)) return kDefaultNaN;
  if (a_inf || b_inf) return Infinity(sign);
  if (a_zero || b_zero) return Zero(sign);
  return MultiplyUnpacked(Unpack(a), Unpack(b));
}

[[gnu::always_inline]] constexpr TSoftExtended Multiply(TSoftExtended a, TSoftExtended b) {
  if (AreNormalEncodings(a, b)) [[likely]] {
    return MultiplyUnpacked({SignOf(a), ExponentOf(a), a.Significand},
                            {SignOf(b), ExponentOf(b), b.Significand});
  }
  // Zeros are common too: a coefficient of 0, predators died out.
  if ((IsNormalEncoding(a) || IsZeroEncoding(a)) && (IsNormalEncoding(b) || IsZeroEncoding(b))) {
    return Zero(SignOf(a) != SignOf(b));
  }
  return MultiplyUnusual(a, b);
}

}  // namespace soft
