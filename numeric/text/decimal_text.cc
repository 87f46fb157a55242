/*
 * Brings a number text to one neutral form and carries it from one set of separators to another.
 * DecimalChars decodes the text, applies the separator rules and trims the ends.
 * RewriteDecimalText runs it on the input and again on its own output, and accepts the output only
 * if both give the same characters.
 */
#include "numeric/text/decimal_text.h"

#include "numeric/text/decimal_syntax.h"
#include "numeric/text/utf8.h"

namespace {
constexpr std::size_t kMaxLength = 255;

bool IsControlOrBlank(char32_t c) {
  return c <= 32;
}
}  // namespace

std::optional<std::u32string> DecimalChars(std::string_view text, const TFormatSettings& settings) {
  std::u32string chars = DecodeUtf8(text);
  const auto contains = [&](char32_t c) { return chars.find(c) != std::u32string::npos; };

  // A thousand separator is refused, not skipped: "1,000" gives nothing under the default
  // settings. Where both separators are the same character, it counts as the decimal one.
  if (settings.ThousandSeparator != settings.DecimalSeparator &&
      contains(settings.ThousandSeparator)) {
    return std::nullopt;
  }
  if (settings.DecimalSeparator != U'.' && contains(U'.')) return std::nullopt;
  // Only the first separator becomes "."; a second one stays in the text, and ReadDecimalSyntax
  // then refuses it.
  if (const auto first = chars.find(settings.DecimalSeparator); first != std::u32string::npos) {
    chars[first] = U'.';
  }

  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && IsControlOrBlank(chars[begin])) ++begin;
  while (end > begin && IsControlOrBlank(chars[end - 1])) --end;
  // The limit counts code points after trimming, so outer blanks do not use it up.
  if (end - begin > kMaxLength) return std::nullopt;
  return chars.substr(begin, end - begin);
}

std::optional<std::string> RewriteDecimalText(std::string_view text, const TFormatSettings& from,
                                              const TFormatSettings& to) {
  const auto chars = DecimalChars(text, from);
  if (!chars || !ReadDecimalSyntax(*chars)) return std::nullopt;
  std::u32string written = DecodeUtf8(text);
  std::string out;
  if (const auto first = written.find(from.DecimalSeparator); first == std::u32string::npos) {
    out = text;
  } else {
    // If to's separator is kNoSeparator it encodes to nothing: "1.5" becomes "15", and the
    // comparison below refuses it.
    written[first] = to.DecimalSeparator;
    for (const char32_t c : written) out += EncodeUtf8(c);
  }
  // The same characters under `to` read as the same number: TextToFloat reads nothing else.
  if (DecimalChars(out, to) != chars) return std::nullopt;
  return out;
}
