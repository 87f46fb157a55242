// The numeric module against the exact model: conversion and store, Round, and result texts
// on generated inputs, with a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "numeric/exceptions.h"
#include "numeric/round.h"
#include "numeric/store_double.h"
#include "numeric/text/float_to_str.h"
#include "numeric/text/format_settings.h"
#include "numeric/text/text_to_float.h"
#include "tests/support/exact_decimal.h"
#include "tests/support/format_settings_cases.h"

namespace {

std::string Describe(const TExpectedStore& e) {
  switch (e.Fault) {
    case TExpectedFault::ConversionOverflow:
      return "overflow in the conversion";
    case TExpectedFault::StoreOverflow:
      return "overflow in the store";
    case TExpectedFault::None:
      break;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%016llx",
                static_cast<unsigned long long>(__builtin_bit_cast(std::uint64_t, e.Value)));
  return buffer;
}

TExpectedStore Actual(const std::string& text) {
  Extended value = 0;
  try {
    if (!TextToFloat(text, value, kPointComma)) ADD_FAILURE() << "refused: " << text;
  } catch (const EOverflow&) {
    return {TExpectedFault::ConversionOverflow, 0};
  }
  try {
    return {TExpectedFault::None, StoreDouble(value)};
  } catch (const EOverflow&) {
    return {TExpectedFault::StoreOverflow, 0};
  }
}

// The text of the parts, with the point placed and the exponent written as given.
std::string TextOf(const TDecimalParts& parts, bool lower_e) {
  std::string text = parts.Negative ? "-" : "";
  const std::size_t integer_digits = parts.Digits.size() - parts.FractionDigits;
  text += parts.Digits.substr(0, integer_digits);
  // Appended piece by piece: "." + a temporary string draws a false -Wrestrict from GCC 12
  // on aarch64.
  if (parts.FractionDigits > 0) text.append(".").append(parts.Digits, integer_digits);
  if (parts.Exponent != 0) text.append(lower_e ? "e" : "E").append(std::to_string(parts.Exponent));
  return text;
}

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  long Uniform(long low, long high) {
    return std::uniform_int_distribution<long>(low, high)(random_);
  }

  std::string Digits(long count) {
    std::string digits;
    for (long i = 0; i < count; ++i) digits += static_cast<char>('0' + Uniform(0, 9));
    return digits;
  }

  // Parts whose text has at most 255 characters.
  TDecimalParts Parts(long digit_count, long exponent) {
    TDecimalParts parts;
    parts.Negative = Uniform(0, 1) == 1;
    parts.Digits = Digits(digit_count);
    parts.FractionDigits = Uniform(0, digit_count - 1);
    parts.Exponent = exponent;
    return parts;
  }

  // The digits of a value at most a few units of 2^-100 away from x (a boundary).
  TDecimalParts Near(const TExactFloat& x, long significant) {
    std::string exact = ExactDecimalText(x);
    const auto point = exact.find('.');
    std::string digits = exact;
    long fraction = 0;
    if (point != std::string::npos) {
      digits.erase(point, 1);
      fraction = static_cast<long>(exact.size() - point - 1);
    }
    const auto first = digits.find_first_not_of('0');
    digits = digits.substr(first);
    const long keep = std::min<long>(significant, static_cast<long>(digits.size()));
    const long dropped = static_cast<long>(digits.size()) - keep;
    digits = digits.substr(0, keep);
    // Nudge the last kept digit to land just below, on or above the boundary.
    const long nudge = Uniform(-1, 1);
    if (nudge > 0 && digits.back() < '9') ++digits.back();
    if (nudge < 0 && digits.back() > '0') --digits.back();
    TDecimalParts parts{x.Negative, digits, 0, dropped - fraction};
    return parts;
  }

  double AnyDouble() {
    for (;;) {
      const double d = __builtin_bit_cast(double, random_());
      if (std::isfinite(d)) return d;
    }
  }

  std::mt19937_64& Engine() { return random_; }

 private:
  std::mt19937_64 random_;
};

void ExpectConversionAgrees(const TDecimalParts& parts, bool lower_e) {
  const std::string text = TextOf(parts, lower_e);
  ASSERT_LE(text.size(), 255u) << text;
  const TExpectedStore expected = ModelDecimalStore(parts);
  const TExpectedStore actual = Actual(text);
  EXPECT_EQ(Describe(actual), Describe(expected)) << text;
}

TEST(Differential, ConversionAndStoreAgreeWithTheExactModel) {
  Generator g(20261221);
  for (int i = 0; i < 1500; ++i) {  // short mantissas over the double range
    ExpectConversionAgrees(g.Parts(g.Uniform(1, 20), g.Uniform(-360, 330)), i % 2 == 0);
  }
  for (int i = 0; i < 300; ++i) {  // long mantissas
    ExpectConversionAgrees(g.Parts(g.Uniform(20, 240), g.Uniform(-400, 100)), true);
  }
  for (int i = 0; i < 400; ++i) {  // exponents near the limits of the power and the format
    const long limit = g.Uniform(0, 1) == 1 ? 4930 : 4950;
    ExpectConversionAgrees(g.Parts(g.Uniform(1, 30), g.Uniform(-limit - 30, limit + 30)), false);
  }
  for (int i = 0; i < 400; ++i) {  // within a few dozen of those limits, above and below
    const long limit = g.Uniform(0, 1) == 1 ? 4930 : 4950;
    const long exponent = (g.Uniform(0, 1) == 1 ? limit : -limit) + g.Uniform(-40, 40);
    ExpectConversionAgrees(g.Parts(g.Uniform(1, 30), exponent), true);
  }
}

TEST(Differential, ConversionNearBinaryBoundaries) {
  Generator g(7);
  const auto exact = [](Extended x) { return FromExtended(x); };
  const Extended boundaries[] = {
      std::numeric_limits<double>::max(),
      ToExtended({false, (TExactInteger(1) << 54) - 1, 970}),  // 2^1024 - 2^970: a store overflows
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(),
      Ldexp(Extended{1}, -1075),  // half the least subnormal double
      ToExtended({false, (TExactInteger(1) << 64) - 1, 16384 - 64}),  // the largest extended
  };
  for (const Extended boundary : boundaries) {
    for (int i = 0; i < 40; ++i)
      ExpectConversionAgrees(g.Near(exact(boundary), g.Uniform(14, 40)), true);
  }
  for (int i = 0; i < 800; ++i) {  // powers of two, where double rounding shows
    const Extended power = Ldexp(Extended{1}, static_cast<int>(g.Uniform(-1070, 1023)));
    const Extended mid = power * (1 + Ldexp(Extended{1}, -53) * g.Uniform(-3, 3));
    ExpectConversionAgrees(g.Near(exact(mid), g.Uniform(15, 30)), true);
  }
  for (int i = 0; i < 400; ++i) {  // halfway between neighbouring doubles
    const double d = std::fabs(g.AnyDouble());
    const double next = std::nextafter(d, HUGE_VAL);
    if (std::isinf(next)) continue;
    const Extended half = (Extended{d} + next) / 2;
    ExpectConversionAgrees(g.Near(exact(half), g.Uniform(17, 60)), true);
  }
}

TEST(Differential, RoundAgreesWithTheExactModel) {
  Generator g(11);
  const auto expect_agrees = [](double v) {
    for (const int scale : {25, 100}) {
      const auto expected = ModelRound(FromDouble(v).Value() * scale);
      std::optional<std::int64_t> actual;
      try {
        actual = Round(static_cast<Extended>(v) * scale);
      } catch (const EInvalidOp&) {
      }
      EXPECT_EQ(actual, expected) << v << " * " << scale;
    }
  };
  for (int i = 0; i < 4000; ++i) {
    double v = 0;
    switch (i % 3) {
      case 0:
        v = g.AnyDouble();
        break;
      case 1:  // near halves of the plot and result scales
        v = (static_cast<double>(g.Uniform(-100000, 100000)) + 0.5) / (i % 2 ? 25 : 100);
        v = std::nextafter(v, g.Uniform(0, 1) ? HUGE_VAL : -HUGE_VAL);
        break;
      default:  // near the ends of the 64-bit range
        v = std::ldexp(1.0, 63) / (i % 2 ? 25 : 100) *
            (1 + static_cast<double>(g.Uniform(-8, 8)) * 1e-16);
        v = g.Uniform(0, 1) ? v : -v;
        break;
    }
    expect_agrees(v);
  }
  for (int i = 0; i < 400; ++i) {  // exact ties: odd halves times 25, odd eighths times 100
    expect_agrees(static_cast<double>(2 * g.Uniform(-100000, 100000) + 1) / (i % 2 ? 2 : 8));
  }
}

TEST(Differential, ResultTextsAgreeWithTheExactModel) {
  Generator g(13);
  DefaultFormatSettings = {U',', U'.'};
  for (int i = 0; i < 4000; ++i) {
    // Magnitudes spread over every digit count, with tails of nines and fives for carries.
    std::int64_t r = std::uniform_int_distribution<std::int64_t>(INT64_MIN, INT64_MAX)(g.Engine());
    r >>= g.Uniform(0, 62);
    if (i % 4 == 0) {
      std::int64_t scale = 1;
      for (long k = g.Uniform(1, 18); k > 0; --k) scale *= 10;
      const std::int64_t tail = (g.Uniform(0, 1) ? scale - 1 : scale / 2) * (r < 0 ? -1 : 1);
      if (__builtin_add_overflow(r / scale * scale, tail, &r)) continue;
    }
    EXPECT_EQ(FloatToStr(static_cast<Extended>(r) / 100), ModelResultText(r, ",")) << r;
  }
  for (const std::int64_t r :
       {INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 1, std::int64_t{0}}) {
    EXPECT_EQ(FloatToStr(static_cast<Extended>(r) / 100), ModelResultText(r, ",")) << r;
  }
  DefaultFormatSettings = {};
}

}  // namespace
