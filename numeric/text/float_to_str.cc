/*
 * Prints a value by way of its hundredths. FloatToStr recovers the 64-bit integer R through
 * HundredthsOf and from there works on R's decimal digits alone, so no floating-point rounding
 * touches the text after that. The number of integer digits then picks FixedText or ExponentText,
 * and both get their separator from SeparatorText.
 */
#include "numeric/text/float_to_str.h"

#include <cstdint>

#include "numeric/text/format_settings.h"
#include "numeric/text/utf8.h"

namespace {
constexpr int kLargestFixedDigits = 15;
constexpr int kSignificantDigits = 15;

// The R whose extended quotient R/100 is the value. Distinct R give distinct quotients
// (their spacing, 0.01, exceeds the quotient's unit in the last place), so a search next
// to the rounded product finds it.
std::int64_t HundredthsOf(Extended value) {
  constexpr Extended limit = Extended{0x1p63};
  const Extended estimate = NearbyInt(value * 100);
  // The negated test also catches a NaN, which gives INT64_MAX as a too large positive value does.
  if (!(Fabs(estimate) < limit)) return estimate < 0 ? INT64_MIN : INT64_MAX;
  const auto r = static_cast<std::int64_t>(estimate);
  // The product by 100 is rounded and may land beside R, so each candidate is proved by dividing
  // it back.
  for (const int delta : {0, -1, 1}) {
    if ((delta < 0 && r == INT64_MIN) || (delta > 0 && r == INT64_MAX)) continue;
    const std::int64_t candidate = r + delta;
    if (static_cast<Extended>(candidate) / 100 == value) return candidate;
  }
  return r;
}

// kNoSeparator would encode to an empty string and run the digits together, 1.5 as "15", so "."
// takes its place.
std::string SeparatorText() {
  const char32_t separator = DefaultFormatSettings.DecimalSeparator;
  return separator == kNoSeparator ? std::string(".") : EncodeUtf8(separator);
}

std::string FixedText(const std::string& integer_digits, unsigned hundredths) {
  std::string text = integer_digits;
  if (hundredths != 0) {
    text += SeparatorText();
    text += static_cast<char>('0' + hundredths / 10);
    // The tens digit is written even when it is zero: 5 hundredths give ".05", 50 give ".5" and 25
    // give ".25".
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

// Needs at least 16 digits, which FloatToStr ensures, because the digit at index 15 is read for
// rounding. 1234567890123456 becomes "1.23456789012346E15".
std::string ExponentText(const std::string& integer_digits) {
  // Round to kSignificantDigits by the next digit alone, then drop trailing zeros.
  std::string digits = integer_digits.substr(0, kSignificantDigits);
  int power = static_cast<int>(integer_digits.size()) - 1;
  if (integer_digits[kSignificantDigits] >= '5') {
    int k = kSignificantDigits - 1;
    for (; k >= 0 && digits[k] == '9'; --k) digits[k] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      // All fifteen digits were 9 and are now 0: 9999999999999999 becomes 1 and fourteen zeros
      // with the power raised to 16, written "1E16".
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++power;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text(1, digits[0]);
  if (digits.size() > 1) text += SeparatorText() + digits.substr(1);
  return text + "E" + std::to_string(power);
}
}  // namespace

std::string FloatToStr(Extended value) {
  const std::int64_t r = HundredthsOf(value);
  if (r == 0) return "0";
  // Negating in unsigned arithmetic is defined for INT64_MIN too and gives 2^63.
  const std::uint64_t magnitude = r < 0 ? 0 - static_cast<std::uint64_t>(r) : r;
  const std::string integer_digits = std::to_string(magnitude / 100);
  const std::string sign = r < 0 ? "-" : "";
  if (integer_digits.size() <= kLargestFixedDigits) {
    return sign + FixedText(integer_digits, static_cast<unsigned>(magnitude % 100));
  }
  return sign + ExponentText(integer_digits);
}
