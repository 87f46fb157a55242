#pragma once

#include <cstdint>

#include "numeric/extended/double_bits.h"
#include "numeric/extended/extended.h"

// Halfway between the largest finite double (2^1024 - 2^971) and 2^1024, 2^1024 - 2^970;
// the tie rounds up, because the largest double has an odd significand.
inline constexpr Extended kStoreOverflowThreshold =
    ExtendedFromBits({kExtendedBias + 1023, 0xFFFFFFFFFFFFFC00});

[[noreturn]] void RaiseStoreOverflow();

// The one way a value enters a double variable: rounded to nearest, ties to even.
// Raises EOverflow where the value would round beyond the largest finite double, that is
// from a magnitude of 2^1024 - 2^970 on; below the normal range it becomes subnormal or
// zero without a fault. Inline: every step of a run stores through it.
//
// The store rounds to infinity exactly from the threshold on, with either kind, and keeps a
// NaN a NaN: what it gives tells the fault, checked on its bits.
inline double StoreDouble(Extended value) {
  const double stored = static_cast<double>(value);
  if ((__builtin_bit_cast(std::uint64_t, stored) & kDoubleInfinityBits) == kDoubleInfinityBits) {
    RaiseStoreOverflow();
  }
  return stored;
}
