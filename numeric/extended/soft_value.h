#pragma once

#include <concepts>
#include <cstdint>

// The software extended value: the x87 encoding itself, so that its bits compare directly
// with the hardware's, its three fields apart (so that inlined arithmetic keeps them in
// registers of their own, never packing and unpacking). Its operations, one to a header
// (soft_*.h, which soft_extended.h includes), work on it as soft::TUnpacked (soft_format.h) and
// pack their result through the one rounding step (soft_round.h).
struct TSoftExtended {
  std::uint64_t Significand = 0;  // with its explicit integer bit
  std::uint32_t Exponent = 0;     // the biased 15-bit exponent field
  bool Negative = false;

  constexpr TSoftExtended() = default;
  constexpr TSoftExtended(double value);  // exact
  template <std::integral I>
  constexpr TSoftExtended(I value);                  // exact
  constexpr explicit operator double() const;        // rounded as a store rounds
  constexpr explicit operator std::int64_t() const;  // truncated toward zero

  constexpr TSoftExtended& operator+=(TSoftExtended other);
  constexpr TSoftExtended& operator-=(TSoftExtended other);
  constexpr TSoftExtended& operator*=(TSoftExtended other);
  constexpr TSoftExtended& operator/=(TSoftExtended other);
};
