// The tests' own helpers for extended values: NextAfter on the encoding, and the exact
// model's conversions from and to the program's types. Expected encodings are written out
// by hand from the format's layout.
#include "tests/support/extended_testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "tests/support/exact_float.h"

namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

Extended FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return ExtendedFromBits({sign_exponent, significand});
}

// Rows hold encodings rather than values, so that the sign of a zero and the exact significand can
// be stated and compared.
struct TNextRow {
  TExtendedBits From, Toward, Expected;
};

// Runs NextAfter over the places where a step changes more than the low bits of the significand:
// around zero, between subnormals and normals, between binades and next to infinity. Ordinary
// steps and equal arguments are covered too.
TEST(NextAfter, StepsOneEncodingAcrossEveryBoundary) {
  const TExtendedBits zero{0, 0}, negative_zero{0x8000, 0}, one{0x3FFF, kIntegerBit},
      minus_one{0xBFFF, kIntegerBit}, infinity{0x7FFF, kIntegerBit};
  const TNextRow rows[] = {
      {zero, one, {0x0000, 1}},                                  // the least subnormal
      {zero, minus_one, {0x8000, 1}},                            // and its negative
      {negative_zero, one, {0x0000, 1}},                         // the sign of the direction
      {{0x0000, 1}, minus_one, zero},                            // back to zero, sign kept
      {{0x8000, 1}, one, negative_zero},                         //
      {{0x0000, kIntegerBit - 1}, one, {0x0001, kIntegerBit}},   // the least normal
      {{0x0001, kIntegerBit}, zero, {0x0000, kIntegerBit - 1}},  // the largest subnormal
      {one, infinity, {0x3FFF, kIntegerBit + 1}},
      {one, zero, {0x3FFE, kAllOnes}},      // into the binade below
      {{0x3FFE, kAllOnes}, infinity, one},  // and back up
      {minus_one, zero, {0xBFFE, kAllOnes}},
      {minus_one, infinity, {0xBFFE, kAllOnes}},
      {minus_one, {0xFFFF, kIntegerBit}, {0xBFFF, kIntegerBit + 1}},
      {{0x7FFE, kAllOnes}, infinity, infinity},  // the largest finite value
      {infinity, zero, {0x7FFE, kAllOnes}},
      {one, one, one},  // equal: toward itself
      {zero, negative_zero, negative_zero},
  };
  for (const TNextRow& row : rows) {
    const Extended next = NextAfter(ExtendedFromBits(row.From), ExtendedFromBits(row.Toward));
    // Compared as encodings, because the two zeros are equal by value and a wrong sign would pass
    // unnoticed.
    EXPECT_EQ(ExtendedBits(next), row.Expected)
        << ExtendedText(ExtendedFromBits(row.From)) << " toward "
        << ExtendedText(ExtendedFromBits(row.Toward)) << ": " << ExtendedText(next);
  }
  // The exponent field is all ones and the two top significand bits are set, which makes a quiet
  // NaN; with the integer bit alone it would be infinity. The checks ask for a NaN on either side,
  // not for a particular payload.
  const Extended nan = FromBits(0x7FFF, kIntegerBit | kIntegerBit >> 1);
  EXPECT_TRUE(IsNaN(NextAfter(nan, 1)));
  EXPECT_TRUE(IsNaN(NextAfter(1, nan)));
}

// A random finite value of a canonical encoding: normal or subnormal, either sign.
Extended AnyFinite(std::mt19937_64& random) {
  const auto sign_exponent = static_cast<std::uint16_t>(random() % 0x10000);
  std::uint64_t significand = random();
  // An all-ones exponent would mean an infinity or a NaN, so both parts are drawn again.
  if ((sign_exponent & 0x7FFF) == 0x7FFF) return AnyFinite(random);
  if ((sign_exponent & 0x7FFF) == 0) {
    // With exponent field 0 the integer bit must be clear. A pseudo-denormal would be read
    // correctly but written back with exponent field 1, and the round trip below would fail.
    significand &= kIntegerBit - 1;
  } else {
    // A nonzero exponent field without the integer bit is an encoding that FromExtended refuses
    // with an exception.
    significand |= kIntegerBit;
  }
  return FromBits(sign_exponent, significand);
}

// Takes one step from each random value towards an infinity and uses exact rationals to show that
// the step went the right way and skipped nothing. The fixed seed repeats the same values on each
// run.
TEST(NextAfter, LeavesNoExtendedValueBetween) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 2000; ++i) {
    const Extended x = AnyFinite(random);
    const Extended toward = random() % 2 ? HUGE_VAL : -HUGE_VAL;
    const Extended next = NextAfter(x, toward);
    // An infinity has no exact value, and FromExtended would throw on it.
    if (IsInf(next)) continue;
    const TExactRational a = FromExtended(x).Value(), b = FromExtended(next).Value();
    // Towards positive infinity the sign bit is clear and b must be the greater; towards negative
    // infinity it must not be.
    EXPECT_EQ(b > a, !SignBit(toward)) << ExtendedText(x);
    // Between neighbours the midpoint rounds to one of them; past a value between, it
    // would round to that value or be it.
    const TExactRational mid = (a + b) / 2;
    // The sign is passed apart because RoundToFormat works on the magnitude; without it a negative
    // midpoint would come back positive. From 1 upwards the midpoint is 1 + 2^-64, a tie that goes
    // to the even significand, 1 itself.
    const auto rounded = RoundToFormat(mid, mid < 0, kExtendedFormat);
    ASSERT_TRUE(rounded.has_value());
    EXPECT_TRUE(rounded->Value() == a || rounded->Value() == b) << ExtendedText(x);
  }
}

TEST(ExactFloat, ReadsEncodingsExactly) {
  EXPECT_EQ(FromExtended(FromBits(0x3FFF, 0xC000000000000000)).Value(), TExactRational(3, 2));
  EXPECT_EQ(FromExtended(FromBits(0xBFFE, kIntegerBit)).Value(), TExactRational(-1, 2));
  // Exponent field 0 counts as 1, so the unit is 2^(1 - 16383 - 63) = 2^-16445.
  EXPECT_EQ(FromExtended(FromBits(0x0000, 1)).Value(),
            TExactRational(1, TExactInteger(1) << 16445));
  // The field 0x7FFE is 32766, and 32766 - 16383 - 63 = 16320 is the power of two that scales the
  // 64 one bits.
  EXPECT_EQ(FromExtended(FromBits(0x7FFE, kAllOnes)).Value(),
            TExactRational(((TExactInteger(1) << 64) - 1) << 16320));
  // Value() of a negative zero is plain 0, so the sign can be seen in the flag alone.
  EXPECT_TRUE(FromExtended(FromBits(0x8000, 0)).Negative);
  EXPECT_EQ(FromDouble(0x1p-1074).Value(), TExactRational(1, TExactInteger(1) << 1074));
  EXPECT_EQ(FromDouble(-0.375).Value(), TExactRational(-3, 8));
  EXPECT_EQ(FromDouble(0x1.8p1023).Value(), TExactRational(TExactInteger(3) << 1022));
  EXPECT_TRUE(FromDouble(-0.0).Negative);
  EXPECT_THROW(FromExtended(FromBits(0x7FFF, kIntegerBit)), std::domain_error);
  EXPECT_THROW(FromExtended(FromBits(0x3FFF, 1)), std::domain_error);  // an unnormal
  EXPECT_THROW(FromDouble(NAN), std::domain_error);
}

TEST(ExactFloat, WritesOnlyWhatTheFormatHolds) {
  const auto bits = [](const TExactFloat& x) { return ExtendedBits(ToExtended(x)); };
  EXPECT_EQ(bits({false, 3, -1}), (TExtendedBits{0x3FFF, 0xC000000000000000}));
  EXPECT_EQ(bits({true, 1, -16445}), (TExtendedBits{0x8000, 1}));
  // The mantissa need not be in lowest terms or fit 64 bits: 2^70 * 2^-16452 is 2^-16382, the
  // least normal, and the shift right by 7 drops zero bits only.
  EXPECT_EQ(bits({false, TExactInteger(1) << 70, -16452}), (TExtendedBits{0x0001, kIntegerBit}));
  EXPECT_EQ(bits({true, 0, 0}), (TExtendedBits{0x8000, 0}));
  // The three refusals are a value needing 65 significant bits, the first power of two beyond the
  // format, and half the least subnormal, which is not rounded to zero.
  EXPECT_THROW(ToExtended({false, (TExactInteger(1) << 64) + 1, 0}), std::domain_error);
  EXPECT_THROW(ToExtended({false, 1, 16384}), std::domain_error);
  EXPECT_THROW(ToExtended({false, 1, -16446}), std::domain_error);

  const auto double_bits = [](const TExactFloat& x) {
    return __builtin_bit_cast(std::uint64_t, ToDouble(x));
  };
  EXPECT_EQ(double_bits({false, 1, -1074}), 0x0000000000000001u);
  EXPECT_EQ(double_bits({false, 1, -1022}), 0x0010000000000000u);
  // 5 is 1.25 * 2^2: the biased exponent is 1023 + 2 = 0x401, the fraction 0.25 gives the digit 4,
  // and the sign bit turns 0x401 into 0xC01.
  EXPECT_EQ(double_bits({true, 5, 0}), 0xC014000000000000u);
  EXPECT_EQ(double_bits({false, (TExactInteger(1) << 53) - 1, 971}), 0x7FEFFFFFFFFFFFFFu);
  EXPECT_THROW(ToDouble({false, (TExactInteger(1) << 53) + 1, 0}), std::domain_error);
  EXPECT_THROW(ToDouble({false, 1, 1024}), std::domain_error);
  EXPECT_THROW(ToDouble({false, 1, -1075}), std::domain_error);
}

// Reads a value into the exact form and writes it back, expecting the same bits, for random
// extended values and for random 64-bit patterns taken as doubles.
TEST(ExactFloat, RoundTripsEveryFiniteEncoding) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 2000; ++i) {
    const Extended x = AnyFinite(random);
    EXPECT_EQ(ExtendedBits(ToExtended(FromExtended(x))), ExtendedBits(x)) << ExtendedText(x);
    const double d = __builtin_bit_cast(double, random());
    // FromDouble throws on infinities and NaNs, which random bit patterns can produce.
    if (!std::isfinite(d)) continue;
    EXPECT_EQ(__builtin_bit_cast(std::uint64_t, ToDouble(FromDouble(d))),
              __builtin_bit_cast(std::uint64_t, d));
  }
}

}  // namespace
