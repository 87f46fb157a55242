/*
 * Converts between UTF-16 and UTF-8 by way of whole code points. DecodeUtf16 joins surrogate pairs
 * on the way in, and Utf8ToUtf16 splits code points above U+FFFF on the way out.
 */
#include "win32/utf16.h"

#include "numeric/text/utf8.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
}  // namespace

std::u32string DecodeUtf16(std::wstring_view text) {
  std::u32string code_points;
  code_points.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<char32_t>(static_cast<char16_t>(text[i]));
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // falls through to the replacement.
    if (IsHighSurrogate(unit) && i + 1 < text.size() &&
        IsLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
      const auto low = static_cast<char32_t>(static_cast<char16_t>(text[++i]));
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code_points.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      code_points.push_back(kReplacement);
    } else {
      code_points.push_back(unit);
    }
  }
  return code_points;
}

std::string Utf16ToUtf8(std::wstring_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char32_t code_point : DecodeUtf16(text)) utf8 += EncodeUtf8(code_point);
  return utf8;
}

std::wstring Utf8ToUtf16(std::string_view text) {
  std::wstring utf16;
  utf16.reserve(text.size());
  for (const char32_t code_point : DecodeUtf8(text)) {
    if (code_point >= 0x10000) {
      // For 0x1F600 the offset is 0xF600, whose upper bits 0x3D give D83D and lower bits 0x200
      // give DE00.
      const char32_t offset = code_point - 0x10000;
      utf16 += static_cast<wchar_t>(0xD800 + (offset >> 10));
      utf16 += static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    } else {
      utf16 += static_cast<wchar_t>(code_point);
    }
  }
  return utf16;
}
