#pragma once

#include <cstdint>

// A double's encoding, as a store writes it: the sign bit, the 11-bit exponent field and the
// 52-bit fraction. The software type's unpacked form carries its sign as this bit too.
inline constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << 52) - 1;
// Infinity's magnitude: the exponent field all ones, no fraction. Every infinity and NaN has
// all these bits set, and no finite double's magnitude reaches them.
inline constexpr std::uint64_t kDoubleInfinityBits = 0x7FF0000000000000;
// The x87 unit's default NaN (the "real indefinite") stored into a double.
inline constexpr std::uint64_t kDoubleDefaultNaNBits = 0xFFF8000000000000;
