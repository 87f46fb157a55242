/*
 * Scans a decimal text once, left to right, with a single index: sign, mantissa, optional
 * exponent, then a check that nothing is left. Digits are collected and counted without forming a
 * value, so "-12.50e3" gives Negative, Digits "1250", FractionDigits 2 and Exponent 3.
 */
#include "numeric/text/decimal_syntax.h"

namespace {
bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool IsSign(char32_t c) {
  return c == U'+' || c == U'-';
}
}  // namespace

std::optional<TDecimalSyntax> ReadDecimalSyntax(std::u32string_view text) {
  TDecimalSyntax syntax;
  std::size_t i = 0;
  // Past the end this gives 0, which is no sign, digit or "e", so the tests below need no bounds
  // check.
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : char32_t{0}; };

  if (IsSign(at(i))) syntax.Negative = text[i++] == U'-';

  bool seen_point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      syntax.Digits += static_cast<char>(text[i]);
      if (seen_point) ++syntax.FractionDigits;
    } else if (text[i] == U'.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  // Refuses an empty text, a lone sign and a lone ".", while "5." and ".5" pass.
  if (syntax.Digits.empty()) return std::nullopt;

  if (at(i) == U'e' || at(i) == U'E') {
    ++i;
    bool negative_exponent = false;
    if (IsSign(at(i))) negative_exponent = text[i++] == U'-';
    if (!IsDigit(at(i))) return std::nullopt;
    std::int64_t magnitude = 0;
    for (; IsDigit(at(i)); ++i) {
      // Clamping at each digit keeps the next product near 10^10, so an exponent of any length
      // cannot overflow.
      magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - U'0'), kExponentBound);
    }
    syntax.Exponent = negative_exponent ? -magnitude : magnitude;
  }
  if (i != text.size()) return std::nullopt;
  return syntax;
}
