#pragma once

#include <cstdint>

#include "model/model_variables.h"
#include "numeric/extended/soft_fast.h"

// The software type's fast step (soft_fast.h) as an arithmetic for the recurrences: the
// checks of the values it stores gathered in Check, whose top bit stays set while the
// step is good. Set Check to all ones before each step. It is plain integer code, so that
// it builds, and is tested against the x87 unit, beside either Extended.
struct TFastArithmetic {
  soft_fast::TFast A, B, C, D, F, G;
  std::uint64_t Check = ~std::uint64_t{0};

  explicit TFastArithmetic(const TCoefficients& k)
      : A(soft_fast::Load(k.A)),
        B(soft_fast::Load(k.B)),
        C(soft_fast::Load(k.C)),
        D(soft_fast::Load(k.D)),
        F(soft_fast::Load(k.F)),
        G(soft_fast::Load(k.G)) {}
  static soft_fast::TFast Load(double v) { return soft_fast::Load(v); }
  [[gnu::always_inline]] soft_fast::TFast Store(soft_fast::TFast value, double& slot) {
    std::uint64_t check = 0;
    slot = soft_fast::Store(value, check);
    Check &= check;
    return soft_fast::Load(slot);
  }
  bool Good() const { return (Check >> 63) != 0; }
};
