#pragma once

#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/extended/extended_bits.h"

// The hardware's extended type: long double on x86-64 is the x87 format, and the x87 unit
// rounds to a 64-bit significand under the control word that SetFloatingPointEnvironment
// sets.
using TX87Extended = long double;

static_assert(std::numeric_limits<TX87Extended>::digits == 64 &&
                  std::numeric_limits<TX87Extended>::max_exponent == 16384,
              "long double is not the x87 80-bit extended format here");

inline TX87Extended Fabs(TX87Extended x) {
  return std::fabs(x);
}
inline TX87Extended CopySign(TX87Extended magnitude, TX87Extended sign) {
  return std::copysign(magnitude, sign);
}
inline bool SignBit(TX87Extended x) {
  return std::signbit(x);
}
inline bool IsInf(TX87Extended x) {
  return std::isinf(x);
}
inline bool IsNaN(TX87Extended x) {
  return std::isnan(x);
}
inline TX87Extended Floor(TX87Extended x) {
  return std::floor(x);
}
inline TX87Extended NearbyInt(TX87Extended x) {
  return std::nearbyint(x);
}
inline TX87Extended Fmod(TX87Extended x, TX87Extended y) {
  return std::fmod(x, y);
}
inline TX87Extended Ldexp(TX87Extended x, int exponent) {
  return std::ldexp(x, exponent);
}

inline TExtendedBits ExtendedBits(TX87Extended x) {
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  TExtendedBits bits;
  std::memcpy(&bits.Significand, bytes, 8);
  std::memcpy(&bits.SignExponent, bytes + 8, 2);
  return bits;
}

namespace x87 {
// The x87 format in memory: the significand, then sign and exponent, then padding.
struct TLayout {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
  std::uint16_t Padding[(sizeof(TX87Extended) - 10) / 2];
};
static_assert(sizeof(TLayout) == sizeof(TX87Extended));
}  // namespace x87

constexpr TX87Extended X87FromBits(TExtendedBits bits) {
  return __builtin_bit_cast(TX87Extended, x87::TLayout{bits.Significand, bits.SignExponent, {}});
}
