#pragma once

#include "numeric/extended/soft_format.h"

// Comparison by value: a NaN or an unsupported encoding is unordered with everything, and
// the two zeros are equal.
namespace soft {

enum class TOrder { Less, Equal, Greater, Unordered };

[[gnu::always_inline]] constexpr TOrder CompareMagnitudes(std::uint64_t sign, std::int32_t ea,
                                                          std::uint64_t sa, std::int32_t eb,
                                                          std::uint64_t sb) {
  if (ea == eb && sa == sb) return TOrder::Equal;
  const bool less = ea < eb || (ea == eb && sa < sb);
  return less != (sign != 0) ? TOrder::Less : TOrder::Greater;
}

constexpr TOrder CompareUnusual(TSoftExtended a, TSoftExtended b) {
  if (IsUnordered(a) || IsUnordered(b)) return TOrder::Unordered;
  const bool a_zero = IsZeroEncoding(a), b_zero = IsZeroEncoding(b);
  if (a_zero && b_zero) return TOrder::Equal;
  const std::uint64_t a_sign = a_zero ? 0 : SignOf(a), b_sign = b_zero ? 0 : SignOf(b);
  if (a_sign != b_sign) return a_sign ? TOrder::Less : TOrder::Greater;
  // Same sign: order the magnitudes. A pseudo-denormal is worth its significand at the
  // exponent of 1, as a subnormal is.
  const std::int32_t ea = ExponentOf(a) == 0 ? 1 : ExponentOf(a);
  const std::int32_t eb = ExponentOf(b) == 0 ? 1 : ExponentOf(b);
  return CompareMagnitudes(a_sign, ea, a.Significand, eb, b.Significand);
}

[[gnu::always_inline]] constexpr TOrder Compare(TSoftExtended a, TSoftExtended b) {
  if (IsNormalEncoding(a) && IsNormalEncoding(b)) [[likely]] {
    if (SignOf(a) != SignOf(b)) return SignOf(a) ? TOrder::Less : TOrder::Greater;
    return CompareMagnitudes(SignOf(a), ExponentOf(a), a.Significand, ExponentOf(b), b.Significand);
  }
  return CompareUnusual(a, b);
}

}  // namespace soft
