#pragma once

#include "numeric/extended/soft_round.h"
#include "numeric/extended/soft_specials.h"

// Division: 64 quotient bits by long division, the remainder deciding the rest.
namespace soft {

constexpr TSoftExtended Divide(TSoftExtended a, TSoftExtended b) {
  const std::uint64_t sign = SignOf(a) ^ SignOf(b);
  if (!IsNormalEncoding(a) || !IsNormalEncoding(b)) {
    if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
    const bool a_inf = IsInfEncoding(a), b_inf = IsInfEncoding(b);
    const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
    if ((a_inf && b_inf) || (a_zero && b_zero)) return kDefaultNaN;
    if (a_inf || b_zero) return Infinity(sign);
    if (a_zero || b_inf) return Zero(sign);
  }
  const TUnpacked x = Unpack(a), y = Unpack(b);
  const std::uint64_t divisor = y.Significand;
  std::int64_t exponent = x.Exponent - y.Exponent;
  // The partial remainder has 65 bits (carry:remainder) and stays below twice the divisor.
  std::uint64_t remainder = x.Significand;
  bool carry = false;
  if (x.Significand < divisor) {  // the quotient lies in [1/2, 1): start one place on
    carry = true;
    remainder <<= 1;
    --exponent;
  }
  std::uint64_t quotient = 0;
  for (int bit = 0; bit < 64; ++bit) {
    const bool one = carry || remainder >= divisor;
    if (one) remainder -= divisor;
    quotient = (quotient << 1) | (one ? 1 : 0);
    carry = (remainder & kIntegerBit) != 0;
    remainder <<= 1;
  }
  // carry:remainder is now twice what remains: compare it with the divisor for the half.
  std::uint64_t rest = 0;
  if (carry || remainder > divisor) {
    rest = kIntegerBit | 1;
  } else if (remainder == divisor) {
    rest = kIntegerBit;
  } else if (remainder != 0) {
    rest = 1;
  }
  return RoundPack(sign, exponent, quotient, rest);
}

}  // namespace soft
