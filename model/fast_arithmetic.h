#pragma once

#include <cstdint>
#include <type_traits>

#include "model/model_variables.h"
#include "numeric/extended/soft_fast.h"

// The software type's fast step (soft_fast.h) as an arithmetic for the recurrences: the
// checks of the values it loads and stores gathered in Check, whose top bit stays set
// while the step is good. Set Check to all ones before each step. It is plain integer
// code, so that it builds, and is tested against the x87 unit, beside either Extended.
//
// PlusZeroHarvest: the harvest c is exactly +0 (its bits), so that subtracting it is no
// work at all; the caller chooses it where it holds.
template <bool PlusZeroHarvest = false>
struct TFastArithmeticOf {
 private:
  std::uint64_t coefficients_ = ~std::uint64_t{0};  // every coefficient finite: first, as
                                                    // the coefficients' loads set it

 public:
  using THarvest = std::conditional_t<PlusZeroHarvest, soft_fast::TPlusZero, soft_fast::TFast>;
  soft_fast::TFast A, B;
  THarvest C;
  soft_fast::TFast D, F, G;
  std::uint64_t Check = ~std::uint64_t{0};

  explicit TFastArithmeticOf(const TCoefficients& k)
      : A(soft_fast::Load(k.A, coefficients_)),
        B(soft_fast::Load(k.B, coefficients_)),
        C(LoadHarvest(k.C)),
        D(soft_fast::Load(k.D, coefficients_)),
        F(soft_fast::Load(k.F, coefficients_)),
        G(soft_fast::Load(k.G, coefficients_)) {}
  [[gnu::always_inline]] soft_fast::TFast Load(double v) { return soft_fast::Load(v, Check); }
  [[gnu::always_inline]] soft_fast::TFast Store(soft_fast::TFast value, double& slot) {
    return soft_fast::StoreAndLoad(value, slot, Check);
  }
  bool Good() const { return ((Check & coefficients_) >> 63) != 0; }

 private:
  THarvest LoadHarvest(double c) {
    if constexpr (PlusZeroHarvest) {
      // A harvest of any other bits would be a wrong choice of the caller's: never vouched.
      coefficients_ &= __builtin_bit_cast(std::uint64_t, c) == 0 ? ~std::uint64_t{0} : 0;
      return {};
    } else {
      return soft_fast::Load(c, coefficients_);
    }
  }
};

using TFastArithmetic = TFastArithmeticOf<false>;
