#pragma once

#include <bit>
#include <cstdint>

#include "model/plot_mapping.h"  // kPlottableBits, the largest plottable magnitude
#include "numeric/extended/double_bits.h"

// The hot loop's checks, made on the stored doubles' bits, off the arithmetic's path.

// The magnitude of a double as ordered bits: larger magnitudes give larger numbers.
inline std::uint64_t MagnitudeBits(double v) {
  return __builtin_bit_cast(std::uint64_t, v) & ~kDoubleSignBit;
}

// A store overflowed, where StoreDouble raises, exactly when the rounded value is infinite:
// magnitudes from 2^1024 - 2^970 on round to infinity, smaller ones to a finite double.
// No value of a run is ever a NaN.
inline bool StoreOverflowed(double stored) {
  return MagnitudeBits(stored) >= kDoubleInfinityBits;
}
