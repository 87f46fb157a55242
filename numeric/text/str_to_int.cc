/*
 * Parses a 32-bit integer from text. StrToInt decodes the text for ReadInteger, which strips
 * blanks, sign, base prefix and leading zeros from the front in that order, then adds up the
 * digits under a limit that depends on base and sign. An empty result becomes an EConvertError
 * quoting the text as it was given.
 */
#include "numeric/text/str_to_int.h"

#include <optional>
#include <string>

#include "numeric/exceptions.h"
#include "numeric/text/utf8.h"

namespace {
constexpr std::size_t kMaxLength = 255;

struct TBasePrefix {
  std::u32string_view Text;
  int Base;
};

// Longer prefixes first, so that "0x" is not read as the digit 0.
constexpr TBasePrefix kPrefixes[] = {
    {U"0x", 16}, {U"0X", 16}, {U"$", 16}, {U"x", 16}, {U"X", 16}, {U"&", 8}, {U"%", 2},
};

int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  // Above every base in use, so the digit >= base test refuses the character.
  return 99;
}

std::optional<std::int32_t> ReadInteger(std::u32string_view text) {
  // Checked before the blanks are dropped, so leading blanks count towards the limit.
  if (text.size() > kMaxLength) return std::nullopt;
  while (!text.empty() && (text.front() == U' ' || text.front() == U'\t')) text.remove_prefix(1);

  bool negative = false;
  // The sign stands before the prefix: "-$10" gives -16, while "$-10" is refused at the "-".
  if (!text.empty() && (text.front() == U'+' || text.front() == U'-')) {
    negative = text.front() == U'-';
    text.remove_prefix(1);
  }
  int base = 10;
  for (const auto& prefix : kPrefixes) {
    if (text.starts_with(prefix.Text)) {
      base = prefix.Base;
      text.remove_prefix(prefix.Text.size());
      break;
    }
  }
  while (text.size() > 1 && text.front() == U'0') text.remove_prefix(1);
  // Reached empty by a text with no digits, such as "-" or "$"; the loop above leaves a last zero
  // in place, so "0" passes.
  if (text.empty()) return std::nullopt;

  // Decimal texts hold at most 2^31 in magnitude (2^31 only with "-"); prefixed ones
  // are 32-bit patterns.
  const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint64_t magnitude = 0;
  for (const char32_t c : text) {
    const int digit = DigitValue(c);
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Testing after each digit keeps the magnitude within 32 bits before the next multiplication,
    // so 64 bits cannot overflow.
    if (magnitude > limit) return std::nullopt;
  }
  auto pattern = static_cast<std::uint32_t>(magnitude);
  // Negation is modulo 2^32: "-2147483648" gives the pattern 0x80000000, the smallest value, and
  // "-$FFFFFFFF" gives 1.
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}
}  // namespace

std::int32_t StrToInt(std::string_view text) {
  const auto value = ReadInteger(DecodeUtf8(text));
  if (!value) throw EConvertError("\"" + std::string(text) + "\" is an invalid integer");
  return *value;
}
