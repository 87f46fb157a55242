#include "numeric/text/text_to_float.h"

#include <string>

#include "numeric/exceptions.h"
#include "numeric/text/decimal_syntax.h"
#include "numeric/text/decimal_value.h"
#include "numeric/text/utf8.h"

namespace {
constexpr std::size_t kMaxLength = 255;

bool IsControlOrBlank(char32_t c) {
  return c <= 32;
}
}  // namespace

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
  std::u32string chars = DecodeUtf8(text);
  const auto contains = [&](char32_t c) { return chars.find(c) != std::u32string::npos; };

  if (settings.ThousandSeparator != settings.DecimalSeparator &&
      contains(settings.ThousandSeparator)) {
    return false;
  }
  if (settings.DecimalSeparator != U'.' && contains(U'.')) return false;
  if (const auto first = chars.find(settings.DecimalSeparator); first != std::u32string::npos) {
    chars[first] = U'.';
  }

  std::u32string_view trimmed = chars;
  while (!trimmed.empty() && IsControlOrBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsControlOrBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.size() > kMaxLength) return false;

  const auto syntax = ReadDecimalSyntax(trimmed);
  if (!syntax) return false;
  value = DecimalValue(*syntax);
  return true;
}

Extended StrToFloat(std::string_view text) {
  Extended value = 0;
  if (!TextToFloat(text, value, DefaultFormatSettings)) {
    throw EConvertError("\"" + std::string(text) + "\" is an invalid float");
  }
  return value;
}
