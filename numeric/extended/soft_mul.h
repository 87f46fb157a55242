#pragma once

#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"
#include "numeric/extended/wide_multiply.h"

// Multiplication: the exact 128-bit product of the significands, rounded once.
namespace soft {

// The exact product of two finite values (zeros included: high is 0 then, its exponent
// still below every non-zero value's), as 128 bits with their top bit set and the
// exponent of that bit. The kernel of the general product below and of the hot loop's.
struct TExactProduct {
  std::uint64_t Sign;
  std::int64_t Exponent;
  std::uint64_t High, Low;
};
[[gnu::always_inline]] constexpr TExactProduct MultiplyExact(TUnpacked x, TUnpacked y) {
  const TWide product = MultiplyWide(x.Significand, y.Significand);
  // The product of two integer bits lies in [2^126, 2^128): below 2^127 it takes one place
  // more. Written for a branch where the compiler sees fit, as the sum's carry is
  // (soft_add.h): a long run's states change slowly, and so does this.
  const std::uint64_t top = product.High >> 63;
  const std::uint64_t high = top != 0 ? product.High : product.High << 1 | product.Low >> 63;
  const std::uint64_t low = top != 0 ? product.Low : product.Low << 1;
  return {x.Sign ^ y.Sign, x.Exponent + y.Exponent + static_cast<std::int64_t>(top), high, low};
}

constexpr TSoftExtended MultiplyUnusual(TSoftExtended a, TSoftExtended b) {
  const std::uint64_t sign = SignOf(a) ^ SignOf(b);
  if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
  const bool a_inf = IsInfEncoding(a), b_inf = IsInfEncoding(b);
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  if ((a_inf && b_zero) || (a_zero && b_inf)) return kDefaultNaN;
  if (a_inf || b_inf) return Infinity(sign);
  if (a_zero || b_zero) return Zero(sign);
  const TExactProduct p = MultiplyExact(Unpack(a), Unpack(b));
  return RoundPack(p.Sign, p.Exponent, p.High, p.Low);
}

[[gnu::always_inline]] constexpr TSoftExtended Multiply(TSoftExtended a, TSoftExtended b) {
  if (AreNormalEncodings(a, b)) [[likely]] {
    const TExactProduct p = MultiplyExact(UnpackNormal(a), UnpackNormal(b));
    return RoundPack(p.Sign, p.Exponent, p.High, p.Low);
  }
  // Zeros are common too: a coefficient of 0, predators died out.
  if ((IsNormalEncoding(a) || IsZeroEncoding(a)) && (IsNormalEncoding(b) || IsZeroEncoding(b))) {
    return Zero(SignOf(a) ^ SignOf(b));
  }
  return MultiplyUnusual(a, b);
}

}  // namespace soft
