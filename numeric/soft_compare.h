#pragma once

#include "numeric/soft_format.h"

// Comparison by value: a NaN or an unsupported encoding is unordered with everything, and
// the two zeros are equal.
namespace soft {

enum class TOrder { Less, Equal, Greater, Unordered };

constexpr TOrder Compare(TSoftExtended a, TSoftExtended b) {
  if (IsUnordered(a) || IsUnordered(b)) return TOrder::Unordered;
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  if (a_zero && b_zero) return TOrder::Equal;
  const bool a_sign = SignOf(a) && !a_zero, b_sign = SignOf(b) && !b_zero;
  if (a_sign != b_sign) return a_sign ? TOrder::Less : TOrder::Greater;
  // Same sign: order the magnitudes. A pseudo-denormal is worth its significand at the
  // exponent of 1, as a subnormal is.
  const std::int32_t ea = ExponentOf(a) == 0 ? 1 : ExponentOf(a);
  const std::int32_t eb = ExponentOf(b) == 0 ? 1 : ExponentOf(b);
  TOrder magnitude = TOrder::Equal;
  if (ea != eb) {
    magnitude = ea < eb ? TOrder::Less : TOrder::Greater;
  } else if (a.Significand != b.Significand) {
    magnitude = a.Significand < b.Significand ? TOrder::Less : TOrder::Greater;
  }
  if (!a_sign || magnitude == TOrder::Equal) return magnitude;
  return magnitude == TOrder::Less ? TOrder::Greater : TOrder::Less;
}

}  // namespace soft
