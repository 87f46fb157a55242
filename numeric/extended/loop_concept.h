#pragma once

#include <concepts>

#include "numeric/extended/plus_zero.h"

// The hot loop's arithmetic, of either kind (x87_loop.h, soft_loop.h): the value a step keeps
// (TValue), which with the coefficients (TCoefficient, a harvest of +0 as TPlusZero) takes
// * + - as the recurrences write them and gives a TResult; LoadCoefficient (once per call of
// the loop), Load (a double's slot), Store (a TResult into a double's slot, giving back the
// value kept), StartStep and Good (the one check a step: where Good is false after it, the
// step is computed again with Extended), and kBoundByInstructions (whether a second core
// pays: a run bound by the instructions a core retires, not by a chain's latency).
template <class T>
concept LoopArithmetic = requires(T m, const T& checked, typename T::TCoefficient& coefficient,
                                  TPlusZero& plus_zero, const double& value, double& slot,
                                  typename T::TValue v, typename T::TCoefficient c,
                                  typename T::TResult r) {
  { T::kBoundByInstructions } -> std::convertible_to<bool>;
  m.LoadCoefficient(coefficient, value);
  m.LoadCoefficient(plus_zero, value);
  { m.Load(value) } -> std::same_as<typename T::TValue>;
  { m.Store(r, slot) } -> std::same_as<typename T::TValue>;
  m.StartStep();
  { checked.Good() } -> std::same_as<bool>;
  // The recurrences' terms: (A - X B) X - C - (X F) Y, and (X G) Y + Y D.
  { c* v } -> std::convertible_to<typename T::TResult>;
  { (c - v * c) * v - c - (v * c) * v } -> std::convertible_to<typename T::TResult>;
  { (c - v * c) * v - plus_zero } -> std::convertible_to<typename T::TResult>;
  { (v * c) * v + v* c } -> std::convertible_to<typename T::TResult>;
};
