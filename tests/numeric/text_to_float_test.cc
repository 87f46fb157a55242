/*
 * Checks the reading of decimal text into Extended under different separator settings. Most cases
 * go through Convert, which parses with TextToFloat and then narrows with StoreDouble, so the
 * expected doubles carry the rounding of both steps. Bad notation is reported by a false return
 * from TextToFloat but by EConvertError from StrToFloat, and a value out of range by EOverflow.
 * The StrToFloat tests assign the global DefaultFormatSettings before they call it, since that
 * function takes no settings argument.
 */
#include "numeric/text/text_to_float.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "numeric/exceptions.h"
#include "numeric/store_double.h"
#include "tests/support/extended_testing.h"
#include "tests/support/format_settings_cases.h"

namespace {

// The tables' columns A, B and C: kPointComma, kCommaNoBreakSpace and kCommaPoint.

std::optional<double> Convert(const std::string& text, const TFormatSettings& settings) {
  Extended value = 0;
  // Only a false return becomes an empty result; EOverflow from the parse or from the store passes
  // through to the caller.
  if (!TextToFloat(text, value, settings)) return std::nullopt;
  return StoreDouble(value);
}

struct TSeparatorRow {
  const char* Text;
  std::optional<double> A, B, C;
};

constexpr std::nullopt_t kRefused = std::nullopt;

TEST(TextToFloat, FollowsTheSeparatorsOfEachSetting) {
  // Thousand separators are not skipped: "1,000" is refused where the point is the decimal mark,
  // and reads as 1 where the comma is.
  const TSeparatorRow rows[] = {
      {"1.5", 1.5, kRefused, kRefused},
      {"1,5", kRefused, 1.5, 1.5},
      {"1,000", kRefused, 1, 1},
      {"1.000", 1, kRefused, kRefused},
      {" 2,5 ", kRefused, 2.5, 2.5},
      {".5", 0.5, kRefused, kRefused},
      {",5", kRefused, 0.5, 0.5},
      {"5,", kRefused, 5, 5},
      {"-,5e2", kRefused, -50, -50},
      {"1,2,3", kRefused, kRefused, kRefused},
      {"1e3", 1000, 1000, 1000},
      {"+7", 7, 7, 7},
      {"1\u00A0000", kRefused, kRefused, kRefused},
      {"\u00A01", kRefused, kRefused, kRefused},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Convert(row.Text, kPointComma), row.A) << row.Text;
    EXPECT_EQ(Convert(row.Text, kCommaNoBreakSpace), row.B) << row.Text;
    EXPECT_EQ(Convert(row.Text, kCommaPoint), row.C) << row.Text;
  }
}

TEST(TextToFloat, RefusesEveryOtherNotationInEverySetting) {
  const char* refused[] = {"",    " ",    "\t",   "Inf", "NaN",   "inf",   "1e",     "e5",
                           "1e+", "+",    "-",    ".",   ",",     "1 000", "$10",    "0x10",
                           "- 1", "1e 5", "1..2", "--1", "1e--5", "1x",    "\u0661", "1.5\u00B2"};
  for (const auto* settings : {&kPointComma, &kCommaNoBreakSpace, &kCommaPoint}) {
    for (const char* text : refused) {
      EXPECT_EQ(Convert(text, *settings), std::nullopt) << '"' << text << '"';
    }
  }
}

TEST(TextToFloat, BlankThousandSeparatorRefusesSurroundingBlanks) {
  // With a blank as the thousand separator, surrounding spaces are no longer trimmed, though the
  // tab and newline in the last case still are.
  const TFormatSettings blank{U',', U' '};
  EXPECT_EQ(Convert(" 1", blank), std::nullopt);
  EXPECT_EQ(Convert("1 ", blank), std::nullopt);
  EXPECT_EQ(Convert("\t1\n", blank), 1);
}

TEST(TextToFloat, EmptyLocaleSymbolsMatchNothing) {
  const TFormatSettings empty{kNoSeparator, kNoSeparator};
  EXPECT_EQ(Convert("15", empty), 15);
  EXPECT_EQ(Convert("1.5", empty), std::nullopt);  // "." is not the decimal mark
  EXPECT_EQ(Convert("1,5", empty), std::nullopt);
}

TEST(TextToFloat, LengthLimitAppliesAfterTrimming) {
  // 255 characters is the longest text accepted; the value, about 7.8e254, still fits a double.
  const std::string digits255(255, '7');
  EXPECT_TRUE(Convert(digits255, kPointComma).has_value());
  EXPECT_EQ(Convert(digits255 + "7", kPointComma), std::nullopt);
  const std::string blanks(300, ' ');
  // The 601 characters pass because the blanks are removed before the length is checked.
  EXPECT_EQ(Convert(blanks + "1" + blanks, kPointComma), 1);
  // 10^245 needs more than 64 significant bits, so scaling up and back may round; the store to
  // double must still give exactly 1.
  EXPECT_EQ(Convert("1" + std::string(245, '0') + "e-245", kPointComma), 1);
}

struct TBitsRow {
  const char* Text;
  std::uint64_t Bits;
};

TEST(TextToFloat, GivesTheDoubleOfTwoRoundings) {
  // Compared as bits, so that "-0" is told from 0 and an error of one unit shows. The exponent
  // 4294967296 is 2^32: cut to 32 bits it would be 0, and the text would wrongly read as 1.
  const TBitsRow rows[] = {
      {"0.002877", 0x3F6791819D2391D6},    // one unit above the nearest double
      {"3.30703627", 0x400A74CF6E92AFC6},  // likewise
      {"-0", 0x8000000000000000},
      {"1e-400", 0},
      {"0e99999", 0},
      {"1e-99999", 0},
      {"1e-4294967296", 0},
      {"0.1", 0x3FB999999999999A},
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF},
      {"4.9406564584124654e-324", 1},
      {"2.2250738585072014e-308", 0x0010000000000000},
  };
  for (const auto& row : rows) {
    const auto value = Convert(row.Text, kPointComma);
    ASSERT_TRUE(value.has_value()) << row.Text;
    EXPECT_EQ(__builtin_bit_cast(std::uint64_t, *value), row.Bits) << row.Text;
  }
}

TEST(TextToFloat, OverflowsInTheConversionOrInTheStore) {
  Extended value = 0;
  // 1e400 fits the range of Extended but not that of double, so the parse succeeds and the store
  // throws.
  ASSERT_TRUE(TextToFloat("1e400", value, kPointComma));
  EXPECT_THROW(StoreDouble(value), EOverflow);
  // 18446744073709551617 is 2^64 + 1, which would wrap to an exponent of 1 in 64 bits and give 10
  // instead of an overflow.
  for (const char* text : {"1e5000", "1e4294967296", "1e18446744073709551617", "-1e4932"}) {
    EXPECT_THROW(TextToFloat(text, value, kPointComma), EOverflow) << text;
  }
  EXPECT_NO_THROW(TextToFloat("1e4930", value, kPointComma));
  EXPECT_THROW(TextToFloat("1e4931", value, kPointComma), EOverflow);  // past the powers formed
  // A zero mantissa stays zero whatever the exponent, so the power that overflows for 1e4931 must
  // not throw here.
  EXPECT_NO_THROW(TextToFloat("0e4931", value, kPointComma));
}

TEST(StrToFloat, QuotesTheTextExactlyAsTyped) {
  DefaultFormatSettings = kPointComma;
  const std::string texts[] = {"", "   ", "1,5", "100%", "%s%d", "2 ,", "<b>x</b>", "абв"};
  for (const auto& text : texts) {
    try {
      StrToFloat(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      // Texts such as "%s%d" must come through unchanged, which fails if the message is used as a
      // format string.
      EXPECT_EQ(e.Message, "\"" + text + "\" is an invalid float");
    }
  }
}

TEST(StrToFloat, ReadsDefaultFormatSettingsAtEachCall) {
  DefaultFormatSettings = kCommaPoint;
  // 2.5 is exact in binary, so the Extended values can be compared directly.
  EXPECT_EQ(StrToFloat("2,5"), Extended{2.5});
  DefaultFormatSettings = kPointComma;
  EXPECT_EQ(StrToFloat("2.5"), Extended{2.5});
  EXPECT_THROW(StrToFloat("2,5"), EConvertError);
}

}  // namespace
