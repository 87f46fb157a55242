/*
 * Checks UTF-8 decoding, where each byte of a malformed sequence gives its own U+FFFD, and
 * encoding by a round trip through the decoder.
 */
#include "numeric/text/utf8.h"
#include "numeric/text/format_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesCharactersAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("a\u00A0\u202F\U0001F600"), (std::u32string{U'a', 0xA0, 0x202F, 0x1F600}));
  EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{0xFFFD});                   // cut short
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));     // overlong
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string(3, 0xFFFD)));      // surrogate
  EXPECT_EQ(DecodeUtf8("\xF4\x90\x80\x80"), (std::u32string(4, 0xFFFD)));  // past U+10FFFF
  // The literal is split because a hex escape would otherwise take in the digit 1; that digit must
  // survive the cut sequence before it.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"
                       "1"),
            (std::u32string{0xFFFD, 0xFFFD, U'1'}));
}

TEST(Utf8, EncodesWhatItDecodes) {
  // One character for each encoded length, from one byte to four.
  for (const char32_t cp : {U'.', char32_t{0xA0}, char32_t{0x202F}, char32_t{0x1F600}}) {
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(cp)), std::u32string(1, cp));
  }
  EXPECT_EQ(EncodeUtf8(kNoSeparator), "");
}

}  // namespace
