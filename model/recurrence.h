#pragma once

#include "model/model_variables.h"
#include "numeric/extended/extended.h"
#include "numeric/store_double.h"

// The four models' updates: each evaluated in extended precision in the order its
// parentheses show, each result stored into a double. What each reads and subtracts is
// the model table's (model_table.h).
enum class TRecurrence { UnboundedGrowth, LimitedGrowth, LimitedGrowthWithHarvest, PreyPredator };

template <TRecurrence>
inline constexpr bool kNoUpdateWritten = false;

// The updates, written once for every way the program evaluates them. The arithmetic m
// holds the coefficients (m.A to m.G), in whatever form its operators take. x and y are
// the state before the step in m's value type; the step stores each new value into its
// double in `stored` with m.Store, which gives back the stored value as m's value type,
// and that is the state after it.
//
//   X <- A X
//   X <- (A - X B) X
//   X <- (A - X B) X - C
//   X' <- ((A - X B) X - C) - (X F) Y, then Y <- (X' G) Y + Y D
//
// A store that raises (StoreDouble's) stops the step there: an overflowing prey value
// leaves the predators as they were.
template <TRecurrence R, class TArithmetic, class TValue>
[[gnu::always_inline]] inline void Update(TArithmetic& m, TValue& x, TValue& y,
                                          TPopulation& stored) {
  if constexpr (R == TRecurrence::UnboundedGrowth) {
    x = m.Store(m.A * x, stored.X);
  } else if constexpr (R == TRecurrence::LimitedGrowth) {
    x = m.Store((m.A - x * m.B) * x, stored.X);
  } else if constexpr (R == TRecurrence::LimitedGrowthWithHarvest) {
    x = m.Store((m.A - x * m.B) * x - m.C, stored.X);
  } else if constexpr (R == TRecurrence::PreyPredator) {
    const TValue next = m.Store(((m.A - x * m.B) * x - m.C) - (x * m.F) * y, stored.X);
    y = m.Store((next * m.G) * y + y * m.D, stored.Y);
    x = next;
  } else {
    static_assert(kNoUpdateWritten<R>, "a recurrence without its update");
  }
}

// The extended type's arithmetic for the updates, with the coefficients in the form
// TCoefficient (double, converted where an operation takes it, or Extended, converted once)
// and each value stored into its slot through StoreDouble where Checked (an overflow
// raises), or unchecked (an overflow is the caller's to find, on the slot's bits).
template <class TCoefficient, bool Checked>
struct TExtendedArithmetic : TCoefficientsOf<TCoefficient> {
  explicit TExtendedArithmetic(const TCoefficients& k)
      : TCoefficientsOf<TCoefficient>(ConvertCoefficients<TCoefficientsOf<TCoefficient>>(
            k, [](TCoefficient& to, double v) { to = TCoefficient{v}; })) {}
  static Extended Load(double v) { return Extended{v}; }
  [[gnu::always_inline]] static Extended Store(Extended value, double& slot) {
    if constexpr (Checked) {
      slot = StoreDouble(value);
    } else {
      slot = static_cast<double>(value);
    }
    return Extended{slot};
  }
};
// The step-by-step path's: each store checked.
using TCheckedArithmetic = TExtendedArithmetic<double, true>;
// The hot loop's general path, where the loop arithmetic did not vouch for a step: the
// coefficients converted once a call of the loop, the overflow checked on the stored bits.
using TGeneralArithmetic = TExtendedArithmetic<Extended, false>;

// One step of R on a population's slots: in is the state before it, out after it (the same
// population for a step in place).
template <TRecurrence R, class TArithmetic>
[[gnu::always_inline]] inline void StepSlots(TArithmetic& m, const TPopulation& in,
                                             TPopulation& out) {
  auto x = m.Load(in.X), y = m.Load(in.Y);
  Update<R>(m, x, y, out);
}

template <TRecurrence R>
inline void StepChecked(const TCoefficients& k, TPopulation& p) {
  TCheckedArithmetic m(k);
  StepSlots<R>(m, p, p);
}
