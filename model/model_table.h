#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "model/recurrence.h"

// What each model's update reads and takes, in TRecurrence's order: whether it reads the
// predators Y (and so its start Y1, its limits and its saved state), whether it subtracts
// the harvest C, and the recurrence it steps as where the harvest is exactly +0 (v - (+0)
// is v for every v), itself where that changes nothing. Every test of these traits reads
// this table; tests/model/model_table_test.cc holds it against the updates.
struct TModel {
  TRecurrence Recurrence;
  bool UsesY;
  bool SubtractsHarvest;
  TRecurrence WithPlusZeroHarvest;
};

inline constexpr std::array<TModel, 4> kModels = {{
    {TRecurrence::UnboundedGrowth, false, false, TRecurrence::UnboundedGrowth},
    {TRecurrence::LimitedGrowth, false, false, TRecurrence::LimitedGrowth},
    {TRecurrence::LimitedGrowthWithHarvest, false, true, TRecurrence::LimitedGrowth},
    {TRecurrence::PreyPredator, true, true, TRecurrence::PreyPredator},
}};

// A recurrence the table lacks fails here at compile time, where it is asked for.
constexpr const TModel& ModelOf(TRecurrence r) {
  return kModels[static_cast<std::size_t>(r)];
}

constexpr bool ModelsInOrder() {
  for (std::size_t i = 0; i < kModels.size(); ++i) {
    if (kModels[i].Recurrence != static_cast<TRecurrence>(i)) return false;
  }
  return true;
}
static_assert(ModelsInOrder(), "kModels lists every recurrence in TRecurrence's order");

// The update of a recurrence chosen at run time.
template <class TArithmetic, class TValue>
inline void Update(TRecurrence recurrence, TArithmetic& m, TValue& x, TValue& y,
                   TPopulation& stored) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((recurrence == kModels[I].Recurrence ? Update<kModels[I].Recurrence>(m, x, y, stored)
                                          : void()),
     ...);
  }
  (std::make_index_sequence<kModels.size()>());
}

inline void Step(TRecurrence recurrence, const TCoefficients& k, TPopulation& p) {
  TCheckedArithmetic m(k);
  Extended x = m.Load(p.X), y = m.Load(p.Y);
  Update(recurrence, m, x, y, p);
}
