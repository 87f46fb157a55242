#include "numeric/text/decimal_value.h"

#include <array>

#include "numeric/exceptions.h"

namespace {
// The conversion's rule: for |n| up to this the power is formed and applied; beyond it
// (10^4931 would still fit the extended range) the value is zero for a zero mantissa or a
// negative n, and an overflow otherwise, without computing a power.
constexpr int kLargestPower = 4930;

// 10^n for n = 0..kLargestPower, each formed from the one before by a rounded
// multiplication by ten.
const Extended& PowerOfTen(int n) {
  static const auto powers = [] {
    std::array<Extended, kLargestPower + 1> table{};
    table[0] = 1;
    for (int k = 1; k <= kLargestPower; ++k) table[k] = table[k - 1] * 10;
    return table;
  }();
  return powers[n];
}
}  // namespace

Extended DecimalValue(const TDecimalSyntax& syntax) {
  Extended m = 0;
  for (const char digit : syntax.Digits) {
    m = m * 10;
    m = m + (digit - '0');
  }
  if (syntax.Negative) m = -m;

  const std::int64_t n = syntax.Exponent - syntax.FractionDigits;
  if (n > kLargestPower || n < -kLargestPower) {
    if (m == 0 || n < 0) return CopySign(Extended{0}, m);
    throw EOverflow();
  }
  const Extended& p = PowerOfTen(static_cast<int>(n < 0 ? -n : n));
  const Extended value = n >= 0 ? m * p : m / p;
  if (IsInf(value)) throw EOverflow();
  return value;
}
