// The software extended type against the exact model, on every machine: where there is
// no x87 unit to compare with, exact rationals rounded once are the reference. Finite
// operands of every size (normal, subnormal, doubles), each result rounded to nearest
// with ties to even, or overflowing to infinity.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "numeric/extended/soft_extended.h"
#include "tests/support/exact_float.h"
#include "tests/support/extended_testing.h"

namespace {

// The expected encoding of an exact result: rounded to the extended format, or an
// infinity of its sign where it rounds beyond.
TExtendedBits Expected(const std::optional<TExactFloat>& rounded, bool negative) {
  if (!rounded)
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFF), kSignificandIntegerBit};
  return ToExtendedBits(*rounded);
}

TExactInteger Aligned(const TExactFloat& x, long exponent) {
  return x.Mantissa << static_cast<unsigned>(x.Exponent - exponent);
}

// a + b exactly, then rounded; an exact zero is +0 unless both are -0.
TExtendedBits ExactSum(const TExactFloat& a, const TExactFloat& b) {
  const long unit = std::min(a.Exponent, b.Exponent);
  const TExactInteger sum = (a.Negative ? -Aligned(a, unit) : Aligned(a, unit)) +
                            (b.Negative ? -Aligned(b, unit) : Aligned(b, unit));
  const bool negative = sum < 0 || (sum == 0 && a.Negative && b.Negative);
  return Expected(RoundToFormat(sum, 1, unit, negative, kExtendedFormat), negative);
}

TExtendedBits ExactProduct(const TExactFloat& a, const TExactFloat& b) {
  const bool negative = a.Negative != b.Negative;
  return Expected(
      RoundToFormat(a.Mantissa * b.Mantissa, 1, a.Exponent + b.Exponent, negative, kExtendedFormat),
      negative);
}

TExtendedBits ExactQuotient(const TExactFloat& a, const TExactFloat& b) {
  const bool negative = a.Negative != b.Negative;
  return Expected(
      RoundToFormat(a.Mantissa, b.Mantissa, a.Exponent - b.Exponent, negative, kExtendedFormat),
      negative);
}

// The store's double, or an infinity where it rounds beyond the largest double.
std::uint64_t ExactStore(const TExactFloat& a) {
  const auto rounded = RoundToFormat(a.Mantissa, 1, a.Exponent, a.Negative, kDoubleFormat);
  if (!rounded) return (a.Negative ? std::uint64_t{1} << 63 : 0) | 0x7FF0000000000000;
  return __builtin_bit_cast(std::uint64_t, ToDouble(*rounded));
}

// Finite encodings: doubles' significands, full ones, subnormals, near the ends of the range.
TExtendedBits RandomFinite(std::mt19937_64& random) {
  const auto sign = static_cast<std::uint16_t>((random() & 1) != 0 ? 0x8000 : 0);
  std::uint64_t s = random() | kSignificandIntegerBit;
  long e = 0;
  switch (random() % 6) {
    case 0:
      s &= ~std::uint64_t{0x7FF};
      e = kExtendedBias - 1100 + static_cast<long>(random() % 2200);
      break;
    case 1:
      e = kExtendedBias - 80 + static_cast<long>(random() % 160);
      break;
    case 2:
      s = (s & ~kSignificandIntegerBit) >> (random() % 64);
      e = 0;
      break;  // subnormal
    case 3:
      e = 1 + static_cast<long>(random() % 100);
      break;  // tiny
    case 4:
      e = 0x7FFE - static_cast<long>(random() % 100);
      break;  // huge
    default:
      e = 1 + static_cast<long>(random() % 0x7FFE);
      break;
  }
  return {static_cast<std::uint16_t>(sign | e), s};
}

struct TCase {
  const char* Name;
  std::function<TExtendedBits(TSoftExtended, TSoftExtended)> Software;
  std::function<TExtendedBits(const TExactFloat&, const TExactFloat&)> Exact;
};

const TCase kCases[] = {
    {"+", [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a + b); }, ExactSum},
    {"-", [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a - b); },
     [](const TExactFloat& a, TExactFloat b) {
       b.Negative = !b.Negative;
       return ExactSum(a, b);
     }},
    {"*", [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a * b); }, ExactProduct},
    {"/", [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a / b); }, ExactQuotient},
    {"store",
     [](TSoftExtended a, TSoftExtended) {
       return TExtendedBits{0, __builtin_bit_cast(std::uint64_t, static_cast<double>(a))};
     },
     [](const TExactFloat& a, const TExactFloat&) {
       return TExtendedBits{0, ExactStore(a)};
     }},
};

TEST(SoftExtendedExact, ArithmeticAndStoreRoundOnceAsTheExactModelDoes) {
  std::mt19937_64 random(1405);
  for (int i = 0; i < 6000; ++i) {
    const TExtendedBits a = RandomFinite(random);
    TExtendedBits b = RandomFinite(random);
    if (i % 2 == 0) {  // close exponents: cancellation and ties
      const int ea = a.SignExponent & 0x7FFF;
      const int offset = static_cast<int>(random() % 70);
      const int eb = ea > offset ? ea - offset : 0;
      b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | eb);
      if (eb != 0) b.Significand |= kSignificandIntegerBit;  // a normal one, not an unnormal
    }
    const TExactFloat exact_a = FromExtendedBits(a), exact_b = FromExtendedBits(b);
    for (const TCase& c : kCases) {
      if (c.Name[0] == '/' && exact_b.Mantissa == 0) continue;
      const TExtendedBits software = c.Software(SoftFromBits(a), SoftFromBits(b));
      const TExtendedBits expected = c.Exact(exact_a, exact_b);
      EXPECT_EQ(software, expected) << c.Name << " of " << ::testing::PrintToString(a) << " and "
                                    << ::testing::PrintToString(b);
    }
  }
}

}  // namespace
