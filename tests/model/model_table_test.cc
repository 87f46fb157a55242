// The model table (kModels) against the updates themselves: a model reads Y exactly where
// its update depends on Y, subtracts the harvest exactly where it depends on C, and with a
// harvest of +0 steps as the recurrence the table names, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "model/model_table.h"
#include "numeric/fp_environment.h"
#include "tests/support/double_encoding.h"

namespace {

// A double of either sign in [1/4, 4), at random.
double Moderate(std::mt19937_64& random) {
  return std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                    static_cast<int>(random() % 4) - 2) *
         ((random() & 1) != 0 ? -1 : 1);
}

bool SameState(const TPopulation& a, const TPopulation& b) {
  return DoubleBits(a.X) == DoubleBits(b.X) && DoubleBits(a.Y) == DoubleBits(b.Y);
}

TEST(ModelTable, TraitsAreWhatTheUpdatesDo) {
  SetFloatingPointEnvironment();
  std::mt19937_64 random(20261226);
  for (const TModel& model : kModels) {
    SCOPED_TRACE(static_cast<int>(model.Recurrence));
    bool reads_y = false, reads_c = false;
    for (int i = 0; i < 1000; ++i) {
      const auto v = [&random] { return Moderate(random); };
      const TCoefficients k{v(), v(), v(), v(), v(), v()};
      const TPopulation start{v(), v()};
      TPopulation p = start;
      Step(model.Recurrence, k, p);
      TPopulation other_y = {start.X, v()};
      Step(model.Recurrence, k, other_y);
      reads_y |= DoubleBits(other_y.X) != DoubleBits(p.X);
      TCoefficients other_c = k;
      other_c.C = v();
      TPopulation with_other_c = start;
      Step(model.Recurrence, other_c, with_other_c);
      reads_c |= !SameState(with_other_c, p);
      // A harvest of +0 steps as the recurrence named.
      TCoefficients plus_zero = k;
      plus_zero.C = 0.0;
      TPopulation as_is = start, as_named = start;
      Step(model.Recurrence, plus_zero, as_is);
      Step(model.WithPlusZeroHarvest, plus_zero, as_named);
      ASSERT_TRUE(SameState(as_is, as_named)) << i;
    }
    EXPECT_EQ(reads_y, model.UsesY);
    EXPECT_EQ(reads_c, model.SubtractsHarvest);
  }
}

}  // namespace
