/*
 * Pins the text of a result given as a whole number of hundredths, from zero to both ends of the
 * 64-bit range. The tests share the global DefaultFormatSettings, which the fixture sets before
 * each test and resets afterwards, so a test may change the separator midway.
 */
#include "numeric/text/float_to_str.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/round.h"
#include "numeric/text/format_settings.h"

namespace {

// The result text of the run: FloatToStr(Round(100 v) / 100), the quotient in extended.
std::string ResultText(std::int64_t r) {
  // The cast comes before the division, as integer division would drop the hundredths: -225 / 100
  // would give -2 instead of -2.25.
  return FloatToStr(static_cast<Extended>(r) / 100);
}

class FloatToStrTest : public ::testing::Test {
 protected:
  void SetUp() override { DefaultFormatSettings = {U'.', U','}; }
  void TearDown() override { DefaultFormatSettings = {}; }
};

struct TTextRow {
  std::int64_t R;
  const char* Text;
};

// The exponent form keeps at most 15 significant digits, so rounding can carry: 999999999999999950
// stands for 9999999999999999.5 and becomes "1E16", while 999999999999999400 stays at
// "9.99999999999999E15". Zeros at the end of the fraction are dropped, and so is a separator with
// nothing after it.
TEST_F(FloatToStrTest, FormsTheTextFromRAlone) {
  const TTextRow rows[] = {
      {0, "0"},
      {100, "1"},
      {1600, "16"},
      {50, "0.5"},
      {-225, "-2.25"},
      {10, "0.1"},
      {314, "3.14"},
      {12, "0.12"},
      {38, "0.38"},
      {-12, "-0.12"},
      {267, "2.67"},
      {1, "0.01"},
      {-1, "-0.01"},
      {5, "0.05"},
      {-100, "-1"},
      {999999999999999, "9999999999999.99"},  // 13 integer digits, both hundredths
      // 14 and 15 integer digits: the fixed form, exact for both signs.
      {1234567890123456, "12345678901234.56"},
      {-1234567890123456, "-12345678901234.56"},
      {12345678901234567, "123456789012345.67"},
      {-12345678901234567, "-123456789012345.67"},
      {-12345678901234500, "-123456789012345"},
      {99999999999999999, "999999999999999.99"},
      // 16 and 17 integer digits: the exponent form.
      {112589990684262400, "1.12589990684262E15"},
      {100000000000000000, "1E15"},
      {999999999999999950, "1E16"},
      {999999999999999400, "9.99999999999999E15"},
      {-999999999999999400, "-9.99999999999999E15"},
      {INT64_MAX, "9.22337203685478E16"},
      {INT64_MIN, "-9.22337203685478E16"},
      {9200000000000000000, "9.2E16"},
  };
  for (const auto& row : rows) EXPECT_EQ(ResultText(row.R), row.Text) << row.R;
}

TEST_F(FloatToStrTest, ExamplesFromModelValues) {
  EXPECT_EQ(ResultText(Round(Extended{1125899906842624.0} * 100)), "1.12589990684262E15");
  EXPECT_EQ(ResultText(Round(Extended{1e16} * 100)), "1E16");
  EXPECT_EQ(ResultText(Round(Extended{9.2e16} * 100)), "9.2E16");
  // The product is about -0.4, which rounds to the integer 0, so no minus sign is left to print.
  EXPECT_EQ(ResultText(Round(Extended{-0.004} * 100)), "0");
  EXPECT_EQ(ResultText(Round(Extended{0.00001} * 100)), "0");
}

TEST_F(FloatToStrTest, UsesTheDecimalSeparatorOfEachCall) {
  DefaultFormatSettings.DecimalSeparator = U',';
  EXPECT_EQ(ResultText(-225), "-2,25");
  // The separator applies to the exponent form too.
  EXPECT_EQ(ResultText(1200000000000000000), "1,2E16");
  DefaultFormatSettings.DecimalSeparator = 0x066B;  // Arabic decimal separator
  EXPECT_EQ(ResultText(150), "1\u066B5");
  DefaultFormatSettings.DecimalSeparator = U'.';
  EXPECT_EQ(ResultText(150), "1.5");
}

}  // namespace
