#pragma once

#include <cstdint>

#include "model/model_variables.h"
#include "numeric/extended/soft_fast.h"

// The software type's fast step (soft_fast.h) as an arithmetic for the recurrences: the
// checks of the values it loads and stores gathered in Check, whose top bit stays set
// while the step is good. Set Check to all ones before each step. It is plain integer
// code, so that it builds, and is tested against the x87 unit, beside either Extended.
struct TFastArithmetic {
 private:
  std::uint64_t coefficients_ = ~std::uint64_t{0};  // every coefficient finite: first, as
                                                    // the coefficients' loads set it

 public:
  soft_fast::TFast A, B, C, D, F, G;
  std::uint64_t Check = ~std::uint64_t{0};

  explicit TFastArithmetic(const TCoefficients& k)
      : A(soft_fast::Load(k.A, coefficients_)),
        B(soft_fast::Load(k.B, coefficients_)),
        C(soft_fast::Load(k.C, coefficients_)),
        D(soft_fast::Load(k.D, coefficients_)),
        F(soft_fast::Load(k.F, coefficients_)),
        G(soft_fast::Load(k.G, coefficients_)) {}
  [[gnu::always_inline]] soft_fast::TFast Load(double v) { return soft_fast::Load(v, Check); }
  [[gnu::always_inline]] soft_fast::TFast Store(soft_fast::TFast value, double& slot) {
    slot = soft_fast::Store(value, Check);
    std::uint64_t finite = 0;  // what was just stored is finite
    return soft_fast::Load(slot, finite);
  }
  bool Good() const { return ((Check & coefficients_) >> 63) != 0; }
};
