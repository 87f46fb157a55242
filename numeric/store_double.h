#pragma once

#include "numeric/extended.h"

// Halfway between the largest finite double (2^1024 - 2^971) and 2^1024, 2^1024 - 2^970;
// the tie rounds up, because the largest double has an odd significand.
inline constexpr Extended kStoreOverflowThreshold = 0x1.fffffffffffff8p+1023L;

[[noreturn]] void RaiseStoreOverflow();

// The one way a value enters a double variable: rounded to nearest, ties to even.
// Raises EOverflow where the value would round beyond the largest finite double, that is
// from a magnitude of 2^1024 - 2^970 on; below the normal range it becomes subnormal or
// zero without a fault. Inline: every step of a run stores through it.
inline double StoreDouble(Extended value) {
  if (!(value < kStoreOverflowThreshold && value > -kStoreOverflowThreshold)) RaiseStoreOverflow();
  return static_cast<double>(value);
}
