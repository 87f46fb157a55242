// The 128-bit product both ways (the processor's, where it has one, and from 32-bit pieces)
// against exact integers.
#include "numeric/extended/wide_multiply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/exact_float.h"

namespace {

TExactInteger Exact(TWide p) {
  // Widened before the shift, since shifting a 64-bit value by 64 places is undefined.
  return (TExactInteger(p.High) << 64) | TExactInteger(p.Low);
}

TEST(WideMultiply, BothWaysGiveTheExactProduct) {
  // Edges around the 32-bit halves and the top bit, where carries between partial products matter:
  // the square of 2^64 - 1 is 2^128 - 2^65 + 1, so High ends in E and Low is 1.
  std::vector<std::uint64_t> values = {0,
                                       1,
                                       2,
                                       3,
                                       0xFFFFFFFF,
                                       0x100000000,
                                       0xFFFFFFFFFFFFFFFF,
                                       0x8000000000000000,
                                       0x7FFFFFFFFFFFFFFF,
                                       0xFFFFFFFF00000000,
                                       0x00000000FFFFFFFF,
                                       0xFFFFFFFFFFFFF800};
  std::mt19937_64 random(128);
  // The random shift spreads the values over all bit lengths, and the fixed seed repeats them in
  // every run.
  for (int i = 0; i < 200; ++i) values.push_back(random() >> (random() % 64));
  for (const std::uint64_t a : values) {
    for (const std::uint64_t b : values) {
      // Converting a first keeps the whole product; a plain 64-bit multiplication would drop the
      // high half.
      const TExactInteger exact = TExactInteger(a) * b;
      EXPECT_EQ(Exact(MultiplyPieces(a, b)), exact) << a << " * " << b;
      EXPECT_EQ(Exact(MultiplyWide(a, b)), exact) << a << " * " << b;
    }
  }
}

}  // namespace
