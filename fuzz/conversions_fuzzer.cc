// libFuzzer target for the two text conversions. Every input must neither crash nor hang,
// and each conversion must agree with a reading of the text written here independently:
// acceptance by the rules, and for decimal texts the stored double (or the overflow) of
// the exact model.
//
// The first byte chooses the conversion and the separators; the rest is the text.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/exceptions.h"
#include "numeric/store_double.h"
#include "numeric/text/format_settings.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"
#include "tests/support/exact_decimal.h"

namespace {

const TFormatSettings kSettings[] = {{U'.', U','}, {U',', U'\u00A0'}, {U',', U'.'}};

[[noreturn]] void Disagree(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// Strict UTF-8 to code points; nothing where the text is not well formed.
std::optional<std::u32string> CodePoints(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80         ? 1
                       : (b >> 5) == 6  ? 2
                       : (b >> 4) == 14 ? 3
                       : (b >> 3) == 30 ? 4
                                        : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out += c;
    i += length;
  }
  return out;
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

// The decimal rules read as a scan over the code points; the exponent is kept exactly up
// to a bound far past any that changes a value.
std::optional<TDecimalParts> ReadDecimal(std::u32string s, const TFormatSettings& settings) {
  if (settings.ThousandSeparator != settings.DecimalSeparator &&
      s.find(settings.ThousandSeparator) != s.npos) {
    return std::nullopt;
  }
  if (settings.DecimalSeparator != U'.' && s.find(U'.') != s.npos) return std::nullopt;
  if (const auto at = s.find(settings.DecimalSeparator); at != s.npos) s[at] = U'.';
  std::size_t begin = 0, end = s.size();
  while (begin < end && s[begin] <= 32) ++begin;
  while (end > begin && s[end - 1] <= 32) --end;
  if (end - begin > 255) return std::nullopt;

  TDecimalParts parts;
  std::size_t i = begin;
  if (i < end && (s[i] == U'+' || s[i] == U'-')) parts.Negative = s[i++] == U'-';
  bool point = false;
  for (; i < end && (IsDigit(s[i]) || (s[i] == U'.' && !point)); ++i) {
    if (s[i] == U'.') {
      point = true;
    } else {
      parts.Digits += static_cast<char>(s[i]);
      if (point) ++parts.FractionDigits;
    }
  }
  if (parts.Digits.empty()) return std::nullopt;
  if (i < end && (s[i] == U'e' || s[i] == U'E')) {
    ++i;
    bool negative = false;
    if (i < end && (s[i] == U'+' || s[i] == U'-')) negative = s[i++] == U'-';
    if (i == end || !IsDigit(s[i])) return std::nullopt;
    std::int64_t exponent = 0;  // at most 10^9, which a 32-bit long holds too
    for (; i < end && IsDigit(s[i]); ++i) {
      exponent = std::min<std::int64_t>(exponent * 10 + (s[i] - U'0'), 1'000'000'000);
    }
    parts.Exponent = static_cast<long>(negative ? -exponent : exponent);
  }
  if (i != end) return std::nullopt;
  return parts;
}

// The integer rules, with the value accumulated exactly.
std::optional<std::int32_t> ReadInteger(std::string_view s) {
  if (s.size() > 255) return std::nullopt;
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X") {
    base = 16, i += 2;
  } else if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16, ++i;
  } else if (i < s.size() && s[i] == '&') {
    base = 8, ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2, ++i;
  }
  if (i == s.size()) return std::nullopt;
  std::uint64_t value = 0;  // held at 2^40, far past any 32-bit pattern: never overflows
  for (; i < s.size(); ++i) {
    const char c = s[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    if (digit >= base) return std::nullopt;
    value = std::min<std::uint64_t>(value * base + digit, std::uint64_t{1} << 40);
  }
  if (base == 10) {
    if (value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  const auto pattern = static_cast<std::uint32_t>(value);
  return std::bit_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

void CheckDecimal(std::string_view text, const TFormatSettings& settings) {
  Extended value = 0;
  bool accepted = false;
  bool overflow_in_conversion = false;
  try {
    accepted = TextToFloat(text, value, settings);
  } catch (const EOverflow&) {
    accepted = overflow_in_conversion = true;
  }
  const auto code_points = CodePoints(text);
  if (!code_points) return;  // not UTF-8: only that nothing crashes
  const auto parts = ReadDecimal(*code_points, settings);
  if (accepted != parts.has_value()) Disagree(accepted ? "accepted" : "refused", text);
  if (!parts) return;

  const TExpectedStore expected = ModelDecimalStore(*parts);
  if (overflow_in_conversion) {
    if (expected.Fault != TExpectedFault::ConversionOverflow) Disagree("overflow", text);
    return;
  }
  if (expected.Fault == TExpectedFault::ConversionOverflow) Disagree("no overflow", text);
  try {
    const double stored = StoreDouble(value);
    if (expected.Fault != TExpectedFault::None ||
        std::bit_cast<std::uint64_t>(stored) != std::bit_cast<std::uint64_t>(expected.Value)) {
      Disagree("stored value", text);
    }
  } catch (const EOverflow&) {
    if (expected.Fault != TExpectedFault::StoreOverflow) Disagree("store overflow", text);
  }
}

void CheckInteger(std::string_view text) {
  std::optional<std::int32_t> actual;
  try {
    actual = StrToInt(text);
  } catch (const EConvertError& e) {
    if (e.Message != "\"" + std::string(text) + "\" is an invalid integer") {
      Disagree("message", text);
    }
  }
  if (actual != ReadInteger(text)) Disagree("integer", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 4 == 3) {
    CheckInteger(text);
  } else {
    CheckDecimal(text, kSettings[data[0] % 4]);
  }
  return 0;
}
