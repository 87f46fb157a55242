#pragma once

#include <cstdint>

// The full 128-bit product of two 64-bit integers.
struct TWide {
  std::uint64_t High = 0, Low = 0;
};

// From 32-bit pieces: four partial products, no wider type.
constexpr TWide MultiplyPieces(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column: the sum of three 32-bit quantities fits in 64 bits.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// Where the compiler has a 128-bit integer the processor multiplies in one instruction.
// WebAssembly has the type but computes its product in a library call, slower than the
// pieces.
constexpr TWide MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
  __extension__ using TUint128 = unsigned __int128;
  const TUint128 product = static_cast<TUint128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyPieces(a, b);
#endif
}
