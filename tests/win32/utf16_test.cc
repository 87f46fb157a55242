/*
 * Checks the conversions between UTF-16 and UTF-8 in both directions, then the choice of a
 * separator from a locale symbol. Well-formed text must survive either way, while malformed text
 * is replaced piece by piece and its neighbours are kept.
 */
#include "win32/utf16.h"

#include <gtest/gtest.h>

#include "numeric/text/format_settings.h"
#include "win32/locale_settings.h"

namespace {

struct TConversion {
  std::wstring Utf16;
  std::string Utf8;
};

// Both directions where the text is well-formed.
TEST(Win32Utf16, ConvertsBothWaysCodePointForCodePoint) {
  const TConversion cases[] = {
      {L"", ""},
      {L"0.5e-3", "0.5e-3"},
      {L"\u0422\u0430\u043B\u043E\u0432\u0438\u0440", "Таловир"},
      {L"1\u00A0000",
       "1\xC2\xA0"
       "000"},
      {L"\u2019", "\xE2\x80\x99"},
      {L"\U0001F600x", "\xF0\x9F\x98\x80x"},
  };
  for (const TConversion& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
    EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16);
  }
}

TEST(Win32Utf16, LoneSurrogatesAndBadBytesBecomeTheReplacementCharacter) {
  // Together, high then low, these two units form U+1F600; each alone is malformed.
  const std::wstring high(1, wchar_t(0xD83D)), low(1, wchar_t(0xDE00));
  const TConversion to_utf8[] = {
      {high, "\xEF\xBF\xBD"},
      {low, "\xEF\xBF\xBD"},
      {L"1" + high + L"2",
       "1\xEF\xBF\xBD"
       "2"},
      {low + high, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // in the wrong order: two lone ones
      {high + high + low, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const TConversion& c : to_utf8) EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
  // FF never occurs in UTF-8, so that one byte becomes U+FFFD and the digits around it stay.
  EXPECT_EQ(Utf8ToUtf16("1\xFF"
                        "2"),
            L"1\uFFFD2");
}

TEST(Win32Utf16, ASeparatorIsTheFirstCodePointOfItsSymbol) {
  EXPECT_EQ(FirstCodePoint(L","), U',');
  EXPECT_EQ(FirstCodePoint(L"\u00A0"), U'\u00A0');
  EXPECT_EQ(FirstCodePoint(L".,"), U'.');
  // Two UTF-16 units must be joined into one value here.
  EXPECT_EQ(FirstCodePoint(L"\U0001D7CE!"), U'\U0001D7CE');  // a surrogate pair
  EXPECT_EQ(FirstCodePoint(L""), kNoSeparator);
}

}  // namespace
