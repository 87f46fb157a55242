#pragma once

#include <bit>
#include <cstdint>

#include "model/plot_mapping.h"  // kPlottableBits
#include "numeric/extended/extended.h"

// The hot loop's store into a double: the same rounding as StoreDouble (the x87 store
// rounds to nearest, ties to even, with the double's range), but the rounded value goes
// straight back onto the x87 stack from the slot it was stored in. Stored through a double
// return value instead, it travels through memory twice (x87 to memory to an SSE register
// and back to memory before the next x87 load), and the next step waits for both trips.
// The overflow check is the caller's, on the slot's bits, off the arithmetic's path.
//
// The store into a slot that nothing reads back at once is StoreToSlot. The software type
// has no such detour: both are its store and, for the reload, the exact load.
#if TALOVIR_EXTENDED_IS_SOFT
[[gnu::always_inline]] inline Extended StoreAndReload(Extended value, double& slot) {
  slot = static_cast<double>(value);
  return Extended{slot};
}
[[gnu::always_inline]] inline void StoreToSlot(Extended value, double& slot) {
  slot = static_cast<double>(value);
}
#else
inline Extended StoreAndReload(Extended value, double& slot) {
  asm("fstpl %1\n\tfldl %1" : "=t"(value), "=m"(slot) : "0"(value));
  return value;
}
inline void StoreToSlot(Extended value, double& slot) {
  asm("fstpl %0" : "=m"(slot) : "t"(value) : "st");
}
#endif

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
