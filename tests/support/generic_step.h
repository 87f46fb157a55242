#pragma once

#include <cstdint>

#include "model/model_variables.h"

// The four models' updates written once for any extended type T, so that one program can
// step them with TX87Extended and with TSoftExtended side by side (numeric/extended/extended.h
// gives the program only one of them). Transcribed from model/recurrence.h, operation for
// operation; each result is rounded to a double by static_cast, unchecked, and the caller
// reads the store's verdict off its bits.

// Where StoreDouble raises: the rounded value is infinite, or a NaN (which raw doubles,
// unlike field texts, can make).
inline bool StoreFaulted(double stored) {
  constexpr std::uint64_t kAllOnesExponent = 0x7FF0000000000000;
  return (__builtin_bit_cast(std::uint64_t, stored) & kAllOnesExponent) == kAllOnesExponent;
}

enum class TGenericModel { UnboundedGrowth, LimitedGrowth, LimitedGrowthWithHarvest, PreyPredator };
inline constexpr int kGenericModelCount = static_cast<int>(TGenericModel::PreyPredator) + 1;

// One update of a model. False at the first store that faulted: its rounded value is left
// in X (or Y), and the prey-predator step stops before the predator update, as the run
// does.
template <class T>
bool GenericStep(TGenericModel model, const TCoefficients& k, TPopulation& p) {
  switch (model) {
    case TGenericModel::UnboundedGrowth:  // X <- A X
      p.X = static_cast<double>(T{k.A} * p.X);
      return !StoreFaulted(p.X);
    case TGenericModel::LimitedGrowth:  // X <- (A - X B) X
      p.X = static_cast<double>((T{k.A} - T{p.X} * k.B) * p.X);
      return !StoreFaulted(p.X);
    case TGenericModel::LimitedGrowthWithHarvest:  // X <- (A - X B) X - C
      p.X = static_cast<double>((T{k.A} - T{p.X} * k.B) * p.X - k.C);
      return !StoreFaulted(p.X);
    case TGenericModel::PreyPredator:  // X' <- ((A - X B) X - C) - (X F) Y, Y <- (X' G) Y + Y D
      p.X = static_cast<double>(((T{k.A} - T{p.X} * k.B) * p.X - k.C) - (T{p.X} * k.F) * p.Y);
      if (StoreFaulted(p.X)) return false;
      p.Y = static_cast<double>((T{p.X} * k.G) * p.Y + T{p.Y} * k.D);
      return !StoreFaulted(p.Y);
  }
  return false;
}

// The extended products that Round takes: 25 v for a plotted point, 100 v for a result.
template <class T>
T PlotProduct(double v) {
  return T{v} * 25;
}
template <class T>
T ResultProduct(double v) {
  return T{v} * 100;
}
