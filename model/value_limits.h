#pragma once

#include <bit>
#include <cstdint>

// The hot loop's checks, made on the stored doubles' bits, off the arithmetic's path.

// The magnitude of a double as ordered bits: larger magnitudes give larger numbers.
inline std::uint64_t MagnitudeBits(double v) {
  return __builtin_bit_cast(std::uint64_t, v) & ~(std::uint64_t{1} << 63);
}

// A store overflowed, where StoreDouble raises, exactly when the rounded value is infinite:
// magnitudes from 2^1024 - 2^970 on round to infinity, smaller ones to a finite double.
// No value of a run is ever a NaN.
inline constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000;
inline bool StoreOverflowed(double stored) {
  return MagnitudeBits(stored) >= kInfinityBits;
}

// The largest magnitude that PointY takes: 25 |v| must stay below 2^63 (25 v is a
// multiple of 1600 up there, so it never meets 2^63 - 1/2 or -2^63 themselves). The
// doubles near 2^63 / 25 are 64 apart; 5764607523034234 * 64 is the last one below it.
inline constexpr std::uint64_t kPlottableBits =
    __builtin_bit_cast(std::uint64_t, 0x1.47ae147ae147ap+58);
static_assert(0x1.47ae147ae147ap+58 == 5764607523034234.0 * 64);
