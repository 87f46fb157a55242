#pragma once

#include <cstdint>

// The coefficients of a run, in the form an arithmetic reads them: doubles as the run
// stores them (each through StoreDouble as it is read), or converted once for a loop. The
// harvest may take a form of its own (a harvest of +0 known before a loop).
template <class T, class THarvest = T>
struct TCoefficientsOf {
  T A{}, B{};
  THarvest C{};
  T D{}, F{}, G{};
};
using TCoefficients = TCoefficientsOf<double>;

// k in another form, each coefficient made by load(to, from): the one place that names
// them all (a coefficient added to the type and not here fails the binding's count).
template <class TTo, class TLoad>
[[gnu::always_inline]] constexpr TTo ConvertCoefficients(const TCoefficients& k, TLoad&& load) {
  const auto& [a, b, c, d, f, g] = k;
  TTo to;
  load(to.A, a);
  load(to.B, b);
  load(to.C, c);
  load(to.D, d);
  load(to.F, f);
  load(to.G, g);
  return to;
}

// The state a curve steps: X the prey (or single population), Y the predators.
struct TPopulation {
  double X = 0, Y = 0;
};

// The same bits: -0 is not +0, as a state that repeats must repeat exactly.
inline bool SameBits(double a, double b) {
  return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b);
}
inline bool SameBits(const TPopulation& a, const TPopulation& b) {
  return SameBits(a.X, b.X) && SameBits(a.Y, b.Y);
}
