/*
 * Models, in exact integer arithmetic, how a decimal number becomes a stored double, how a
 * rational rounds to 64 bits and how results are written as text. For the store, the digits build
 * up a significand, a table of powers of ten scales it, and RoundToFormat takes the result to
 * extended precision and then to double, each stage with its own overflow fault. The table is the
 * one shared state and stays unchanged once built.
 */
#include "tests/support/exact_decimal.h"

#include <algorithm>
#include <vector>

namespace {
constexpr long kLargestPower = 4930;

// |numerator / denominator| * 2^exponent, rounded to extended precision.
TExactFloat Rounded(const TExactInteger& numerator, const TExactInteger& denominator = 1,
                    long exponent = 0, bool negative = false) {
  // the model's inputs never overflow
  return *RoundToFormat(numerator, denominator, exponent, negative, kExtendedFormat);
}

// 10^k, each power formed from the one before with one rounding.
const TExactFloat& ModelPowerOfTen(long k) {
  // Built at the first call. Powers up to 10^27 fit a 64-bit significand exactly; from 10^28 on, a
  // rounding error carries over into the entries after it.
  static const std::vector<TExactFloat> powers = [] {
    std::vector<TExactFloat> table{TExactFloat{false, 1, 0}};
    for (long i = 1; i <= kLargestPower; ++i) {
      table.push_back(Rounded(table.back().Mantissa * 10, 1, table.back().Exponent));
    }
    return table;
  }();
  return powers[static_cast<std::size_t>(k)];
}

TExactInteger Power(unsigned base, unsigned long exponent) {
  return boost::multiprecision::pow(TExactInteger(base), static_cast<unsigned>(exponent));
}
}  // namespace

TExpectedStore ModelDecimalStore(const TDecimalParts& parts) {
  TExactFloat m{false, 0, 0};
  for (const char digit : parts.Digits) {
    m = Rounded(m.Mantissa * 10, 1, m.Exponent);
    // m + digit, both over the smaller of their units 2^min(Exponent, 0)
    const long unit = std::min(m.Exponent, 0L);
    // A zero comes back from Rounded with exponent -16445, so the digit is then shifted by 16445
    // bits; from 2^64 up the unit is 0 and m is shifted instead.
    m = Rounded((m.Mantissa << static_cast<unsigned>(m.Exponent - unit)) +
                    (TExactInteger(digit - '0') << static_cast<unsigned>(-unit)),
                1, unit);
  }
  // For 1.25E3 the digits are 125 with two of them fractional, so n = 3 - 2 = 1 and the value is
  // 125 * 10^1.
  const long n = parts.Exponent - parts.FractionDigits;
  if (n > kLargestPower || n < -kLargestPower) {
    if (m.Mantissa == 0 || n < 0) return {TExpectedFault::None, parts.Negative ? -0.0 : 0.0};
    return {TExpectedFault::ConversionOverflow, 0};
  }
  const TExactFloat& p = ModelPowerOfTen(n < 0 ? -n : n);
  // A negative n divides by 10^-n, because a negative power of ten has no exact binary form and
  // multiplying by one would add a rounding.
  const auto extended = n >= 0 ? RoundToFormat(m.Mantissa * p.Mantissa, 1, m.Exponent + p.Exponent,
                                               parts.Negative, kExtendedFormat)
                               : RoundToFormat(m.Mantissa, p.Mantissa, m.Exponent - p.Exponent,
                                               parts.Negative, kExtendedFormat);
  if (!extended) return {TExpectedFault::ConversionOverflow, 0};
  // This rounds the value already rounded to 64 bits, so the result can differ from rounding the
  // decimal straight to 53 bits.
  const auto stored =
      RoundToFormat(extended->Mantissa, 1, extended->Exponent, parts.Negative, kDoubleFormat);
  if (!stored) return {TExpectedFault::StoreOverflow, 0};
  return {TExpectedFault::None, ToDouble(*stored)};
}

std::optional<std::int64_t> ModelRound(const TExactRational& value) {
  // floor(value), then up where the fraction is above a half or a half over an odd floor
  TExactInteger floor_value, remainder;
  boost::multiprecision::divide_qr(numerator(value), denominator(value), floor_value, remainder);
  // For -5/2 the quotient -2 and remainder -1 become -3 and 1; the tie over the odd -3 then goes
  // up to -2.
  if (remainder < 0) {  // divide_qr truncates toward zero
    --floor_value;
    remainder += denominator(value);
  }
  const TExactInteger twice = remainder << 1;
  if (twice > denominator(value) || (twice == denominator(value) && bit_test(floor_value, 0))) {
    ++floor_value;
  }
  // The range is checked after rounding, since INT64_MAX + 1/2 has a floor that fits but ties up
  // to 2^63.
  if (floor_value < INT64_MIN || floor_value > INT64_MAX) return std::nullopt;
  return floor_value.convert_to<std::int64_t>();
}

std::string ModelResultText(std::int64_t r, const std::string& separator) {
  if (r == 0) return "0";
  // Widened before abs, because the magnitude of INT64_MIN does not fit 64 bits.
  const TExactInteger magnitude = abs(TExactInteger(r));
  const std::string sign = r < 0 ? "-" : "";
  const TExactInteger integer_part = magnitude / 100;
  const TExactInteger hundredths = magnitude % 100;
  const std::string integer_text = integer_part.str();
  const long digits = static_cast<long>(integer_text.size());

  if (digits <= 15) {
    std::string text = sign + integer_text;
    if (hundredths != 0) {
      text += separator + (hundredths < 10 ? "0" : "") + hundredths.str();
      if (hundredths % 10 == 0) text.pop_back();
    }
    return text;
  }
  // 15 significant digits, rounded half up on the exact integer part.
  const TExactInteger scale = Power(10, static_cast<unsigned long>(digits - 15));
  TExactInteger significant = (2 * integer_part + scale) / (2 * scale);
  long power = digits - 1;
  // Rounding can carry into a 16th digit: 9999999999999995 gives 10^15 here, cut to 10^14 with the
  // power raised to 16, so the text is "1E16".
  if (significant.str().size() > 15) {
    significant /= 10;
    ++power;
  }
  std::string mantissa = significant.str();
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string text = sign + mantissa.substr(0, 1);
  if (mantissa.size() > 1) text += separator + mantissa.substr(1);
  return text + "E" + std::to_string(power);
}

std::string ExactDecimalText(const TExactFloat& x) {
  if (x.Exponent >= 0) {
    const TExactInteger v = x.Mantissa << static_cast<unsigned>(x.Exponent);
    return v.str();
  }
  // m * 2^-k = m * 5^k / 10^k
  const auto k = static_cast<unsigned long>(-x.Exponent);
  std::string digits = TExactInteger(x.Mantissa * Power(5, k)).str();
  // Padding leaves one digit before the point: 1 * 2^-3 gives "125" with k = 3, then "0125" and
  // "0.125".
  if (digits.size() <= k) digits = std::string(k - digits.size() + 1, '0') + digits;
  digits.insert(digits.size() - k, ".");
  return digits;
}
