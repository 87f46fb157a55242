// The hot loop's fast software step against the x87 unit: random single steps of every
// recurrence, each kind of case a table row. Where the fast step vouches for a step, its
// stored values must be the unit's bits; where it does not, the loop computes the step
// again on the general path, so a refusal is never wrong, but each kind must be mostly
// vouched for (near 2^1023, a third of the steps whose stores do not overflow).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include "model/loop_arithmetic.h"
#include "model/recurrence.h"
#include "numeric/extended/soft_loop.h"
#include "numeric/fp_environment.h"
#include "tests/support/double_encoding.h"

namespace {

using TRandom = std::mt19937_64;

double FromFields(bool negative, int exponent_field, std::uint64_t fraction) {
  return __builtin_bit_cast(double, (negative ? std::uint64_t{1} << 63 : 0) |
                                        std::uint64_t(exponent_field) << 52 |
                                        (fraction & ((std::uint64_t{1} << 52) - 1)));
}

// A normal double of sign, binade (of 2^e for e in [low, high], within [-1022, 1023]) and
// fraction at random.
double InBinades(TRandom& random, int low, int high, bool signed_too = true) {
  const int e = std::uniform_int_distribution<int>(low, high)(random);
  return FromFields(signed_too && (random() & 1) != 0, e + 1023, random());
}
double Subnormal(TRandom& random) {
  // Mostly the smallest few, where dying predators settle.
  const std::uint64_t fraction = (random() & 3) == 0 ? random() : random() % 8 + 1;
  return FromFields((random() & 1) != 0, 0, fraction);
}
double Zero(TRandom& random) {
  return (random() & 1) != 0 ? -0.0 : 0.0;
}
// Any value of the kinds above.
double Mixed(TRandom& random) {
  switch (random() % 5) {
    case 0:
      return InBinades(random, -1022, 1023);
    case 1:
      return Subnormal(random);
    case 2:
      return Zero(random);
    default:
      return InBinades(random, -60, 60);
  }
}

struct TCase {
  TCoefficients K;
  TPopulation P;
};

struct TKind {
  const char* Name;
  std::function<TCase(TRandom&)> Make;
  double LeastVouched;  // the share of steps the fast step must vouch for
};

const TKind kKinds[] = {
    {"moderate magnitudes",
     [](TRandom& r) {
       const auto v = [&r] { return InBinades(r, -30, 30); };
       return TCase{{v(), v(), v(), v(), v(), v()}, {v(), v()}};
     },
     0.99},
    {"mixed magnitudes, subnormals and zeros",
     [](TRandom& r) {
       const auto v = [&r] { return Mixed(r); };
       return TCase{{v(), v(), v(), v(), v(), v()}, {v(), v()}};
     },
     0.95},
    {"zero coefficients and states",
     [](TRandom& r) {
       const auto v = [&r] { return (r() & 1) != 0 ? Zero(r) : InBinades(r, -4, 4); };
       return TCase{{v(), v(), v(), v(), v(), v()}, {v(), v()}};
     },
     0.99},
    {"dying predators",
     [](TRandom& r) {
       const auto v = [&r] { return InBinades(r, -4, 1, false); };
       return TCase{{v(), v(), (r() & 1) != 0 ? 0.0 : v(), v(), v(), v()}, {v(), Subnormal(r)}};
     },
     0.99},
    {"cancellation: A - X B and the prey's terms nearly equal",
     [](TRandom& r) {
       TCase c{{0, InBinades(r, -8, 8), 0, InBinades(r, -8, 8), InBinades(r, -8, 8),
                InBinades(r, -8, 8)},
               {InBinades(r, -8, 8), InBinades(r, -8, 8)}};
       c.K.A = c.P.X * c.K.B;  // rounded: A - X B keeps the error only
       if ((r() & 1) != 0) c.K.A = std::nextafter(c.K.A, 0.0);
       const double limited = (InBinades(r, -1, 1) - c.P.X * c.K.B) * c.P.X;
       c.K.C = (r() & 1) != 0 ? limited - c.P.X * c.K.F * c.P.Y : limited;
       return c;
     },
     0.99},
    {"rounding carries: A - X B just below a power of two",
     [](TRandom& r) {
       const int k = std::uniform_int_distribution<int>(-8, 8)(r);
       const double b = InBinades(r, -4, 4, false);
       const double x =
           std::ldexp(InBinades(r, 0, 0, false), k - 64 - static_cast<int>(r() % 8)) / b;
       const auto v = [&r] { return InBinades(r, -4, 4); };
       return TCase{{std::ldexp(1.0, k), b, v(), v(), v(), v()}, {x, v()}};
     },
     0.99},
    {"stores rounding up into the next binade: A X just below a power of two",
     [](TRandom& r) {
       // X the double nearest to 2^k / A or a few places off it: A X falls within a few ulps
       // of 2^k, and a store's rounding crosses it.
       const auto odd = static_cast<double>(2 * std::uniform_int_distribution<int>(1, 31)(r) + 1);
       const int k = std::uniform_int_distribution<int>(-20, 20)(r);
       double x = std::ldexp(1.0, k) / odd;
       for (int i = static_cast<int>(r() % 5); i > 0; --i)
         x = std::nextafter(x, (r() & 1) ? 0.0 : 1e300);
       const auto v = [&r] { return InBinades(r, -4, 4); };
       const bool negative = (r() & 1) != 0;
       return TCase{{negative ? -odd : odd, v(), v(), v(), v(), v()}, {x, v()}};
     },
     0.99},
    {"terms 62 to 70 binades apart, often beside a power of two, then cancelled",
     [](TRandom& r) {
       // A sum whose smaller term lies far below the larger rounds to the larger, except
       // beside a power of two, a binade lower; a store cannot show which, a later
       // difference that takes the power away again can. So: A - X B with C = A X; A X - C
       // with (X F) Y = A X; A far below X B with C = -(X B) X. Often A, X and Y are powers
       // of two, and so A X and X B.
       const auto power = [&r] {
         return std::ldexp((r() & 1) != 0 ? 1.0 : -1.0, static_cast<int>(r() % 9) - 4);
       };
       const auto near = [&r, &power] { return (r() & 1) != 0 ? power() : InBinades(r, -4, 4); };
       const auto apart = [&r](double v) {
         const int places = 62 + static_cast<int>(r() % 9);
         return std::ldexp(InBinades(r, 0, 0), std::ilogb(v) - places);
       };
       const double a = near(), x = near(), y = near();
       switch (r() % 3) {
         case 0:
           return TCase{{a, apart(a / x), a * x, near(), near(), near()}, {x, y}};
         case 1:
           return TCase{{a, 0.0, apart(a * x), near(), a / y, near()}, {x, y}};
         default:
           return TCase{{apart(a), a / x, -a * x, near(), near(), near()}, {x, y}};
       }
     },
     0.99},
    {"stores near 2^1023",
     [](TRandom& r) {
       const double a = InBinades(r, 0, 3, false), x = std::ldexp(InBinades(r, 0, 0), 1022) / a;
       const double y = InBinades(r, 1021, 1023);
       return TCase{{a, InBinades(r, -1022, -1000, false), 0, InBinades(r, -2, 1), 0, 0},
                    {(r() & 1) != 0 ? x : InBinades(r, 1018, 1023), y}};
     },
     0.3},
    {"stores near the subnormal grid",
     [](TRandom& r) {
       const auto v = [&r] { return InBinades(r, -3, 3); };
       const auto tiny = [&r] {
         return (r() & 1) != 0 ? Subnormal(r) : InBinades(r, -1022, -1010);
       };
       return TCase{{v(), v(), tiny(), v(), v(), v()}, {tiny(), tiny()}};
     },
     0.99},
};

// The x87 unit's step: long double arithmetic, each store rounded by the unit.
struct TX87Arithmetic : TCoefficients {
  static long double Store(long double value, double& slot) {
    slot = static_cast<double>(value);
    return slot;
  }
};

bool SameFast(const soft::TUnpacked& a, const soft::TUnpacked& b) {
  return a.Significand == b.Significand && a.Exponent == b.Exponent && a.Sign == b.Sign;
}

// The fast step of recurrence R: the values stored, whether it vouched for them, and
// whether the values it gives back for the next step are those stored, as a load of the
// stored doubles reads them.
template <TRecurrence R, bool PlusZeroHarvest>
void FastSteps(const TCase& c, TPopulation& fast, bool& vouched, bool& reloads) {
  TLoopStep<TSoftLoopArithmetic, PlusZeroHarvest> f(c.K);
  soft::TUnpacked fx = f.Load(c.P.X), fy = f.Load(c.P.Y);
  fast = c.P;
  Update<R>(f, fx, fy, fast);
  vouched = f.Good();
  reloads = SameFast(fx, f.Load(fast.X)) && SameFast(fy, f.Load(fast.Y));
}

// The x87 unit's step, and the fast step's: with any harvest, and where the harvest is +0
// also with the arithmetic that takes it as no work (the hot loop's choice there).
template <TRecurrence R>
void Steps(const TCase& c, TPopulation& hardware, TPopulation& fast, bool& vouched) {
  TX87Arithmetic h{c.K};
  long double hx = c.P.X, hy = c.P.Y;
  hardware = c.P;
  Update<R>(h, hx, hy, hardware);
  bool reloads = false;
  FastSteps<R, false>(c, fast, vouched, reloads);
  if (vouched && !reloads) {
    ADD_FAILURE() << "recurrence " << static_cast<int>(R)
                  << ": the values given back for the next step are not those stored";
  }
  if (DoubleBits(c.K.C) != 0 || !vouched) return;
  TPopulation plus_zero;
  bool plus_zero_vouched = false;
  FastSteps<R, true>(c, plus_zero, plus_zero_vouched, reloads);
  if (!plus_zero_vouched || DoubleBits(plus_zero.X) != DoubleBits(fast.X) ||
      DoubleBits(plus_zero.Y) != DoubleBits(fast.Y)) {
    ADD_FAILURE() << "recurrence " << static_cast<int>(R) << std::hexfloat
                  << ": a harvest of +0 taken as no work gives " << plus_zero.X << " "
                  << plus_zero.Y << (plus_zero_vouched ? "" : " (not vouched)") << ", not "
                  << fast.X << " " << fast.Y;
  }
}

using TSteps = void (*)(const TCase&, TPopulation&, TPopulation&, bool&);
constexpr TSteps kRecurrences[] = {
    &Steps<TRecurrence::UnboundedGrowth>, &Steps<TRecurrence::LimitedGrowth>,
    &Steps<TRecurrence::LimitedGrowthWithHarvest>, &Steps<TRecurrence::PreyPredator>};

TEST(FastStep, AgreesWithTheX87UnitWhereverItVouchesForAStep) {
  if (!TALOVIR_HAS_X87) GTEST_SKIP() << "no x87 unit to hold the fast step against";
  SetFloatingPointEnvironment();
  TRandom random(20261221);
  constexpr int kSteps = 100000;
  for (const TKind& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    int vouched_steps = 0, overflows = 0;
    for (int i = 0; i < kSteps; ++i) {
      const TCase c = kind.Make(random);
      for (std::size_t r = 0; r < std::size(kRecurrences); ++r) {
        TPopulation hardware, fast;
        bool vouched = false;
        kRecurrences[r](c, hardware, fast, vouched);
        overflows += std::isinf(hardware.X) || std::isinf(hardware.Y) ? 1 : 0;
        if (!vouched) continue;
        ++vouched_steps;
        if (DoubleBits(hardware.X) != DoubleBits(fast.X) ||
            DoubleBits(hardware.Y) != DoubleBits(fast.Y)) {
          ADD_FAILURE() << "recurrence " << r << std::hexfloat << ": a " << c.K.A << " b " << c.K.B
                        << " c " << c.K.C << " d " << c.K.D << " f " << c.K.F << " g " << c.K.G
                        << " x " << c.P.X << " y " << c.P.Y << ": x87 " << hardware.X << " "
                        << hardware.Y << ", fast " << fast.X << " " << fast.Y;
          return;
        }
      }
    }
    const double steps = kSteps * static_cast<double>(std::size(kRecurrences));
    EXPECT_GE(vouched_steps, kind.LeastVouched * (steps - overflows));
  }
}

// What the fast step must never vouch for: a coefficient or a state that is no finite
// value (no run has one, but the check holds them off), and a harvest taken as +0 whose
// bits are any other.
TEST(FastStep, VouchesForNoStepFromAnInfinityANaNOrAWrongPlusZero) {
  SetFloatingPointEnvironment();
  const TCoefficients k{0.5, 0.25, 0.125, 0.5, 0.25, 0.125};
  for (const double bad : {INFINITY, -INFINITY, NAN}) {
    for (int field = 0; field < 8; ++field) {
      TCoefficients with_bad = k;
      TPopulation p{0.5, 0.25};
      double* const slots[] = {&with_bad.A, &with_bad.B, &with_bad.C, &with_bad.D,
                               &with_bad.F, &with_bad.G, &p.X,        &p.Y};
      *slots[field] = bad;
      TLoopStep<TSoftLoopArithmetic> f(with_bad);
      soft::TUnpacked x = f.Load(p.X), y = f.Load(p.Y);
      f.StartStep();
      Update<TRecurrence::PreyPredator>(f, x, y, p);
      EXPECT_FALSE(f.Good()) << field << " " << bad;
    }
  }
  for (const double c : {-0.0, 1e-300, 0.125}) {
    TCoefficients with_c = k;
    with_c.C = c;
    TPopulation p{0.5, 0.25};
    TLoopStep<TSoftLoopArithmetic, true> f(with_c);
    soft::TUnpacked x = f.Load(p.X), y = f.Load(p.Y);
    f.StartStep();
    Update<TRecurrence::LimitedGrowthWithHarvest>(f, x, y, p);
    EXPECT_FALSE(f.Good()) << c;
  }
}

}  // namespace
