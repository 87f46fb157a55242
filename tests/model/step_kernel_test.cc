// The hot loop (RunKernelFor) against each job stepped alone by the run transcribed step by
// step (ReferenceStep): the steps it takes, the states it leaves, and Brent's schedule and
// saved states. Every step it takes must be one that the step-by-step path takes without a
// closer look: it stops before a step whose result exceeds a limit, overflows, or ends on
// a saved state. The cases are those where the limited and harvest models may share their
// work (a harvest of +0) and those next to it, which must not.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "model/step_kernel.h"
#include "numeric/exceptions.h"
#include "numeric/extended/double_bits.h"
#include "numeric/fp_environment.h"
#include "tests/support/double_encoding.h"
#include "tests/support/reference_run.h"

namespace {

constexpr std::uint64_t kNoLimit = kDoubleInfinityBits - 1;

struct TKernelCase {
  const char* What;
  TCoefficients K;
  unsigned Mask;
  std::array<TPopulation, kJobs> State;
  std::int64_t Steps;
  // Where they differ from State, the saved states; where they differ from kNoLimit, the
  // limits (of X and Y).
  std::array<TPopulation, kJobs> Saved;
  std::array<std::array<std::uint64_t, 2>, kJobs> Limit;
  // The steps the case must take at least, so that it shows what it is for.
  std::int64_t AtLeast = 1;
};

// The kernel's contract, job by job with the step-by-step transcription.
struct TExpected {
  std::int64_t Done = 0;
  TKernelState S;
};

bool Exceeds(std::size_t j, const TKernelState& s, const TPopulation& p) {
  const auto magnitude = [](double v) { return DoubleBits(v) & ~(std::uint64_t{1} << 63); };
  return magnitude(p.X) > s.Limit[j][0] || (ModelOfJob(j).UsesY && magnitude(p.Y) > s.Limit[j][1]);
}
bool Repeats(std::size_t j, const TKernelState& s, const TPopulation& p) {
  return DoubleBits(p.X) == DoubleBits(s.Saved[j].X) &&
         (!ModelOfJob(j).UsesY || DoubleBits(p.Y) == DoubleBits(s.Saved[j].Y));
}

TExpected Expected(const TKernelCase& c, const TKernelState& start) {
  TExpected e{0, start};
  TKernelState& s = e.S;
  const TReferenceStart k{.A = c.K.A, .B = c.K.B, .C = c.K.C, .D = c.K.D, .F = c.K.F, .G = c.K.G};
  for (std::size_t j = 0; j < kJobs; ++j) {
    if ((c.Mask & (1u << j)) != 0 && Exceeds(j, s, s.State[j])) return e;
  }
  while (e.Done < c.Steps) {
    std::array<TPopulation, kJobs> next = s.State;
    bool look = false;
    for (std::size_t j = 0; j < kJobs; ++j) {
      if ((c.Mask & (1u << j)) == 0) continue;
      try {
        ReferenceStep(static_cast<int>(FirstCurveOfJob(j)) + 1, k, next[j].X, next[j].Y);
      } catch (const EOverflow&) {
        look = true;
        continue;
      }
      look |= Exceeds(j, s, next[j]) || Repeats(j, s, next[j]);
    }
    if (look) return e;
    s.State = next;
    ++e.Done;
    if (++s.Distance == s.Power) {
      for (std::size_t j = 0; j < kJobs; ++j) {
        if ((c.Mask & (1u << j)) != 0) s.Saved[j] = s.State[j];
      }
      s.Power *= 2;
      s.Distance = 0;
    }
  }
  return e;
}

std::array<std::array<std::uint64_t, 2>, kJobs> NoLimits() {
  std::array<std::array<std::uint64_t, 2>, kJobs> limits;
  limits.fill({kNoLimit, kNoLimit});
  return limits;
}

// All jobs from one start, saved there, as the run enters the kernel after its drawn steps.
TKernelCase Case(const char* what, TCoefficients k, unsigned mask, TPopulation start,
                 std::int64_t steps, std::int64_t at_least = 1) {
  TKernelCase c{what, k, mask, {}, steps, {}, NoLimits(), at_least};
  c.State.fill(start);
  c.Saved = c.State;
  return c;
}

std::string Text(const TPopulation& p) {
  char text[80];
  std::snprintf(text, sizeof text, "%a %a", p.X, p.Y);
  return text;
}

void ExpectAsAlone(const TKernelCase& c) {
  SCOPED_TRACE(c.What);
  TKernelState s;
  s.State = c.State;
  s.Saved = c.Saved;
  s.Limit = c.Limit;
  const TExpected expected = Expected(c, s);
  EXPECT_GE(expected.Done, c.AtLeast) << "the case does not reach what it is for";
  const std::int64_t done = RunKernelFor(c.Mask, c.K, s, c.Steps);
  EXPECT_EQ(done, expected.Done);
  EXPECT_EQ(s.Power, expected.S.Power);
  EXPECT_EQ(s.Distance, expected.S.Distance);
  for (std::size_t j = 0; j < kJobs; ++j) {
    if ((c.Mask & (1u << j)) == 0) continue;
    SCOPED_TRACE("job " + std::to_string(j));
    EXPECT_EQ(DoubleBits(s.State[j].X), DoubleBits(expected.S.State[j].X))
        << Text(s.State[j]) << " against " << Text(expected.S.State[j]);
    EXPECT_EQ(DoubleBits(s.Saved[j].X), DoubleBits(expected.S.Saved[j].X));
    if (ModelOfJob(j).UsesY) {
      EXPECT_EQ(DoubleBits(s.State[j].Y), DoubleBits(expected.S.State[j].Y));
      EXPECT_EQ(DoubleBits(s.Saved[j].Y), DoubleBits(expected.S.Saved[j].Y));
    }
  }
}

constexpr unsigned kAll = (1u << kJobs) - 1;
constexpr unsigned kLimited = 1u << 1, kHarvest = 1u << 2;
static_assert(ModelOfJob(1).WithPlusZeroHarvest == TRecurrence::LimitedGrowth &&
              ModelOfJob(2).WithPlusZeroHarvest == TRecurrence::LimitedGrowth &&
              ModelOfJob(2).SubtractsHarvest);

class StepKernelTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }
};

// A harvest far below X, absorbed at first (the two models' states are the same bits when
// the kernel starts), and no longer once X has fallen: only a harvest of exactly +0 may
// share the limited model's work.
TEST_F(StepKernelTest, AHarvestAbsorbedAtFirstIsNotShared) {
  const TCoefficients k{1, 1e-20, 1e-5, 0, 0, 0};
  const TKernelCase c =
      Case("c = 1e-5 under X = 1.5e14", k, kLimited | kHarvest, {1.5e14, 1}, 20000);
  // The case is what it says: the harvest changes nothing in the first step, and the two
  // models part within the steps taken.
  double limited = c.State[1].X, harvest = c.State[2].X;
  const TReferenceStart reference{.A = k.A, .B = k.B, .C = k.C};
  ReferenceStep(2, reference, limited, limited);
  ReferenceStep(3, reference, harvest, harvest);
  ASSERT_EQ(DoubleBits(limited), DoubleBits(harvest));
  ExpectAsAlone(c);
  TKernelState s;
  s.State = c.State;
  s.Saved = c.Saved;
  s.Limit = c.Limit;
  ASSERT_EQ(RunKernelFor(c.Mask, c.K, s, c.Steps), c.Steps);
  EXPECT_NE(DoubleBits(s.State[1].X), DoubleBits(s.State[2].X));
}

TEST_F(StepKernelTest, SharesOnlyWhereTheHarvestIsPlusZeroAndTheJobsAgree) {
  // a just above 1: the unbounded model never repeats within the steps.
  const TCoefficients plus_zero{1 + 0x1p-30, 1e-20, 0, 0.5, 0.1, 0.2};
  std::vector<TKernelCase> cases = {
      Case("+0, the same states", plus_zero, kAll, {1.5e14, 0.5}, 3000),
      Case("+0, the limited and harvest jobs only", plus_zero, kLimited | kHarvest, {1.5e14, 1},
           3000),
      Case("+0, the harvest job alone", plus_zero, kHarvest, {1.5e14, 1}, 3000),
      Case("+0, the limited job alone", plus_zero, kLimited, {1.5e14, 1}, 3000),
      // -1 -> (1 - (-1)(-1)) (-1) = +0 (-1) = -0, from which the limited model stays at -0,
      // the harvest model at -0 - (-0) = +0.
      Case("-0, which makes -0 +0", {1, -1, -0.0, 0, 0, 0}, kLimited | kHarvest, {-1, 1}, 10),
      Case("1e-300", {1 + 0x1p-30, 1e-20, 1e-300, 0, 0, 0}, kAll, {1.5e14, 1}, 3000),
  };
  {
    TKernelCase c = Case("+0, other states", plus_zero, kAll, {1.5e14, 1}, 3000);
    c.State[2].X = 1.25e14;  // saved where the limited job is
    cases.push_back(c);
  }
  {
    // The harvest job's saved state is where it is after one step: it stops there at once,
    // the limited job would not.
    TKernelCase c = Case("+0, other saved states", plus_zero, kAll, {1.5e14, 1}, 3000);
    double next = c.State[2].X, unused = 0;
    ReferenceStep(3, {plus_zero.A, plus_zero.B, plus_zero.C}, next, unused);
    c.Saved[2].X = next;
    c.AtLeast = 0;
    cases.push_back(c);
  }
  {
    TKernelCase c = Case("+0, other limits", plus_zero, kAll, {1.5e14, 1}, 3000);
    c.Limit[2][0] = DoubleBits(1.4e14);
    c.AtLeast = 0;
    cases.push_back(c);
  }
  for (const TKernelCase& c : cases) ExpectAsAlone(c);
}

// The kernel's own stops: a limit, an overflow, a cycle at each point of Brent's schedule,
// a store the software type's loop does not vouch for, and the steps it was given.
TEST_F(StepKernelTest, StopsWhereTheStepByStepPathLooks) {
  std::vector<TKernelCase> cases = {
      Case("the steps given", {0.99999999, 1, 0.001, 0.5, 0.1, 0.2}, kAll, {0.3, 0.5}, 5000),
      Case("one step", {0.99999999, 1, 0.001, 0.5, 0.1, 0.2}, kAll, {0.3, 0.5}, 1),
      Case("no step", {0.99999999, 1, 0.001, 0.5, 0.1, 0.2}, kAll, {0.3, 0.5}, 0, 0),
      Case("period 2", {-1, 0, 0.1, -1, 0, 0}, kAll, {0.3, 0.5}, 100),
      Case("period 480", {3.57163, 3.57163, 0, 0, 0, 0}, kLimited, {0.3, 0}, 20000),
      Case("settling", {0.5, 0.1, 0, 0.5, 0.1, 0.2}, kAll, {1, 1}, 5000),
      Case("overflow", {1e10, 0, 0, 1e10, 0, 0}, kAll, {1, 1}, 100),
      Case("stores from 2^1023 that do not overflow", {1.5, 0, 0, 1, 0, 0}, 1u, {0x1p1021, 0}, 100),
      Case("the predators alone grow", {0.5, 0, 0, 1.5, 0, 0}, kAll, {1, 1}, 3000),
  };
  {
    TKernelCase c = Case("a limit on the predators", {0.5, 0, 0, 1.5, 0, 0}, kAll, {1, 1}, 3000);
    c.Limit[3][1] = DoubleBits(1e6);
    cases.push_back(c);
  }
  {
    // 2^10 is the limit itself, which a value may reach; 2^11 is beyond it.
    TKernelCase c = Case("a value on its limit", {2, 0, 0, 0, 0, 0}, 1u, {1, 0}, 100);
    c.Limit[0][0] = DoubleBits(1024.0);
    cases.push_back(c);
  }
  {
    // The prey stay at 1, the predators grow: no repeat, though X is its saved value.
    cases.push_back(
        Case("the prey repeat, the predators do not", {1, 0, 0, 1.5, 0, 0}, 8u, {1, 1}, 1000));
  }
  {
    TKernelCase c = Case("a start beyond its limit", {0.5, 0, 0, 1.5, 0, 0}, kAll, {1, 1}, 30);
    c.Limit[0][0] = DoubleBits(0.5);
    c.AtLeast = 0;
    cases.push_back(c);
  }
  for (const TKernelCase& c : cases) ExpectAsAlone(c);
}

}  // namespace
