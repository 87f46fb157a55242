/*
 * Each symbol is fetched as UTF-16 text, decoded and cut to its first code point. A failed query
 * travels as nullopt and ends in the TFormatSettings default, while a symbol that exists but is
 * empty ends in kNoSeparator.
 */
#include "win32/locale_settings.h"

#include <windows.h>

#include <optional>
#include <string>

#include "numeric/fp_environment.h"
#include "win32/utf16.h"

namespace {
// One item of the locale, without its terminating null; nothing where the query fails.
std::optional<std::wstring> LocaleItem(LCID locale, LCTYPE item) {
  // With a buffer size of 0 the call returns the length needed, null included: 2 for a
  // one-character symbol.
  const int size = GetLocaleInfoW(locale, item, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  if (GetLocaleInfoW(locale, item, text.data(), size) <= 0) return std::nullopt;
  // Cuts at that null, leaving 1 of the 2 characters.
  text.resize(text.find(L'\0'));
  return text;
}

char32_t Separator(LCID locale, LCTYPE item, char32_t fallback) {
  const std::optional<std::wstring> symbol = LocaleItem(locale, item);
  return symbol ? FirstCodePoint(*symbol) : fallback;
}
}  // namespace

char32_t FirstCodePoint(std::wstring_view symbol) {
  const std::u32string code_points = DecodeUtf16(symbol);
  return code_points.empty() ? kNoSeparator : code_points.front();
}

TFormatSettings ReadLocaleFormatSettings() {
  const TSavedFpEnvironment keep;
  const LCID locale = GetThreadLocale();
  const TFormatSettings fallback;
  return {Separator(locale, LOCALE_SDECIMAL, fallback.DecimalSeparator),
          Separator(locale, LOCALE_STHOUSAND, fallback.ThousandSeparator)};
}
