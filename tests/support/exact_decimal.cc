#include "tests/support/exact_decimal.h"

#include <vector>

namespace {
constexpr long kLargestPower = 4930;

TExactFloat Rounded(const mpq_class& q, bool negative = false) {
  return *RoundToFormat(q, negative, kExtendedFormat);  // the model's inputs never overflow
}

// 10^k, each power formed from the one before with one rounding.
const TExactFloat& ModelPowerOfTen(long k) {
  static const std::vector<TExactFloat> powers = [] {
    std::vector<TExactFloat> table{TExactFloat{false, 1, 0}};
    for (long i = 1; i <= kLargestPower; ++i) table.push_back(Rounded(table.back().Value() * 10));
    return table;
  }();
  return powers[static_cast<std::size_t>(k)];
}

mpz_class FromInt64(std::int64_t v) {
  return mpz_class(std::to_string(v));
}
}  // namespace

TExpectedStore ModelDecimalStore(const TDecimalParts& parts) {
  TExactFloat m{false, 0, 0};
  for (const char digit : parts.Digits) {
    m = Rounded(m.Value() * 10);
    m = Rounded(m.Value() + (digit - '0'));
  }
  const long n = parts.Exponent - parts.FractionDigits;
  if (n > kLargestPower || n < -kLargestPower) {
    if (m.Mantissa == 0 || n < 0) return {TExpectedFault::None, parts.Negative ? -0.0 : 0.0};
    return {TExpectedFault::ConversionOverflow, 0};
  }
  const mpq_class p = ModelPowerOfTen(n < 0 ? -n : n).Value();
  const mpq_class exact = n >= 0 ? mpq_class(m.Value() * p) : mpq_class(m.Value() / p);
  const auto extended = RoundToFormat(exact, parts.Negative, kExtendedFormat);
  if (!extended) return {TExpectedFault::ConversionOverflow, 0};
  const auto stored = RoundToFormat(extended->Value(), parts.Negative, kDoubleFormat);
  if (!stored) return {TExpectedFault::StoreOverflow, 0};
  return {TExpectedFault::None, ToDouble(*stored)};
}

std::optional<std::int64_t> ModelRound(const mpq_class& value) {
  mpz_class floor_value;
  mpz_fdiv_q(floor_value.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
  const mpq_class fraction = value - floor_value;
  if (fraction > mpq_class(1, 2) ||
      (fraction == mpq_class(1, 2) && mpz_odd_p(floor_value.get_mpz_t()))) {
    ++floor_value;
  }
  if (floor_value < FromInt64(INT64_MIN) || floor_value > FromInt64(INT64_MAX)) return std::nullopt;
  return std::stoll(floor_value.get_str());
}

std::string ModelResultText(std::int64_t r, const std::string& separator) {
  if (r == 0) return "0";
  const mpz_class magnitude = abs(FromInt64(r));
  const std::string sign = r < 0 ? "-" : "";
  const mpz_class integer_part = magnitude / 100;
  const mpz_class hundredths = magnitude % 100;
  const std::string integer_text = integer_part.get_str();
  const long digits = static_cast<long>(integer_text.size());

  if (digits <= 15) {
    std::string text = sign + integer_text;
    if (hundredths != 0) {
      text += separator + (hundredths < 10 ? "0" : "") + hundredths.get_str();
      if (hundredths % 10 == 0) text.pop_back();
    }
    return text;
  }
  // 15 significant digits, rounded half up on the exact integer part.
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(digits - 15));
  mpz_class significant = (2 * integer_part + scale) / (2 * scale);
  long power = digits - 1;
  if (significant.get_str().size() > 15) {
    significant /= 10;
    ++power;
  }
  std::string mantissa = significant.get_str();
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string text = sign + mantissa.substr(0, 1);
  if (mantissa.size() > 1) text += separator + mantissa.substr(1);
  return text + "E" + std::to_string(power);
}

std::string ExactDecimalText(const TExactFloat& x) {
  if (x.Exponent >= 0) {
    const mpz_class v = x.Mantissa << static_cast<mp_bitcnt_t>(x.Exponent);
    return v.get_str();
  }
  // m * 2^-k = m * 5^k / 10^k
  const auto k = static_cast<unsigned long>(-x.Exponent);
  mpz_class five_k;
  mpz_ui_pow_ui(five_k.get_mpz_t(), 5, k);
  std::string digits = mpz_class(x.Mantissa * five_k).get_str();
  if (digits.size() <= k) digits = std::string(k - digits.size() + 1, '0') + digits;
  digits.insert(digits.size() - k, ".");
  return digits;
}
