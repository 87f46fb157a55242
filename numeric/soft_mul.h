#pragma once

#include "numeric/soft_round.h"
#include "numeric/soft_specials.h"
#include "numeric/wide_multiply.h"

// Multiplication: the exact 128-bit product of the significands, rounded once.
namespace soft {

constexpr TSoftExtended Multiply(TSoftExtended a, TSoftExtended b) {
  const bool sign = SignOf(a) != SignOf(b);
  if (!IsNormalEncoding(a) || !IsNormalEncoding(b)) {
    if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
    const bool a_inf = IsInfEncoding(a), b_inf = IsInfEncoding(b);
    const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
    if ((a_inf && b_zero) || (a_zero && b_inf)) return kDefaultNaN;
    if (a_inf || b_inf) return Infinity(sign);
    if (a_zero || b_zero) return Zero(sign);
  }
  const TUnpacked x = Unpack(a), y = Unpack(b);
  TWide product = ::Multiply(x.Significand, y.Significand);
  std::int64_t exponent = std::int64_t{x.Exponent} + y.Exponent - kExtendedBias;
  if ((product.High & kIntegerBit) != 0) {
    ++exponent;
  } else {  // the product of two integer bits lies in [2^126, 2^127): one place left
    product.High = (product.High << 1) | (product.Low >> 63);
    product.Low <<= 1;
  }
  return RoundPack(sign, exponent, product.High, product.Low);
}

}  // namespace soft
