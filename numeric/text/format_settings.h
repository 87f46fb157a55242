#pragma once

// Locale-dependent number formats. Separators are Unicode code points, matched against
// the characters of a UTF-8 text.
struct TFormatSettings {
  char32_t DecimalSeparator = U'.';
  char32_t ThousandSeparator = U',';
};

// The separator that an empty locale symbol gives: not a code point, so it is found in
// no text.
inline constexpr char32_t kNoSeparator = 0x110000;

// Filled once at start-up from the user's locale, only read afterwards.
extern TFormatSettings DefaultFormatSettings;
