#pragma once

#include <cstdint>

// A double's encoding: the tests compare values bit for bit, so that a signed zero or a
// NaN's payload is told apart.
inline std::uint64_t DoubleBits(double v) {
  return __builtin_bit_cast(std::uint64_t, v);
}
