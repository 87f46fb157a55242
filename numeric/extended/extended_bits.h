#pragma once

#include <cstdint>

// An 80-bit extended value as the x87 unit stores it: the sign and the biased exponent in
// 16 bits, then the 64-bit significand with its explicit integer bit.
struct TExtendedBits {
  std::uint16_t SignExponent = 0;
  std::uint64_t Significand = 0;

  friend bool operator==(const TExtendedBits&, const TExtendedBits&) = default;
};

inline constexpr int kExtendedBias = 16383;
inline constexpr std::uint16_t kExtendedMaxExponent = 0x7FFF;  // infinities and NaNs
