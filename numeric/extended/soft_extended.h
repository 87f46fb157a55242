/*
 * Joins the integer kernels of namespace soft into one value type that is used like a built-in
 * number. Doubles and integers enter through the constructors, arithmetic returns a new value
 * already rounded to 64 significant bits, and the conversions to double and std::int64_t take it
 * out again. The comparisons reduce one four-way order to a bool. Nothing here keeps state between
 * calls, and all of it is constexpr, so results depend on the operands alone.
 */
#pragma once

#include <concepts>
#include <cstdint>

#include "numeric/extended/extended_bits.h"
#include "numeric/extended/soft_add.h"
#include "numeric/extended/soft_compare.h"
#include "numeric/extended/soft_convert.h"
#include "numeric/extended/soft_div.h"
#include "numeric/extended/soft_format.h"
#include "numeric/extended/soft_integral.h"
#include "numeric/extended/soft_mul.h"
#include "numeric/extended/soft_value.h"

// TSoftExtended as a number: the operators and functions that the x87 unit's extended type
// has, computed in integers (the operations are in soft_*.h).

[[gnu::always_inline]] constexpr TSoftExtended::TSoftExtended(double value)
    : TSoftExtended(soft::FromDouble(value)) {}

// The sign is split off first, so the most negative std::int64_t works too: its magnitude, 2^63,
// is formed in unsigned arithmetic. A 64-bit magnitude fills the significand at most, so no
// rounding occurs.
template <std::integral I>
constexpr TSoftExtended::TSoftExtended(I value)
    : TSoftExtended(std::is_signed_v<I>
                        ? soft::FromInt64(static_cast<std::int64_t>(value))
                        : soft::FromMagnitude(0, static_cast<std::uint64_t>(value))) {}

// A second rounding: a result already rounded to 64 bits is rounded again to the double's 53 or
// fewer.
[[gnu::always_inline]] constexpr TSoftExtended::operator double() const {
  return soft::ToDouble(*this);
}
constexpr TSoftExtended::operator std::int64_t() const {
  return soft::ToInt64(*this);
}

[[gnu::always_inline]] constexpr TSoftExtended operator+(TSoftExtended a, TSoftExtended b) {
  return soft::Add(a, b);
}
[[gnu::always_inline]] constexpr TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
  return soft::Subtract(a, b);
}
[[gnu::always_inline]] constexpr TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
  return soft::Multiply(a, b);
}
[[gnu::always_inline]] constexpr TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
  return soft::Divide(a, b);
}
// Not the same as 0 - x: for +0 this gives -0, while the subtraction gives +0.
constexpr TSoftExtended operator-(TSoftExtended a) {
  return soft::WithSign(a, soft::SignOf(a) ^ kDoubleSignBit);
}

constexpr TSoftExtended& TSoftExtended::operator+=(TSoftExtended other) {
  return *this = *this + other;
}
constexpr TSoftExtended& TSoftExtended::operator-=(TSoftExtended other) {
  return *this = *this - other;
}
constexpr TSoftExtended& TSoftExtended::operator*=(TSoftExtended other) {
  return *this = *this * other;
}
constexpr TSoftExtended& TSoftExtended::operator/=(TSoftExtended other) {
  return *this = *this / other;
}

[[gnu::always_inline]] constexpr bool operator==(TSoftExtended a, TSoftExtended b) {
  return soft::Compare(a, b) == soft::TOrder::Equal;
}
[[gnu::always_inline]] constexpr bool operator<(TSoftExtended a, TSoftExtended b) {
  return soft::Compare(a, b) == soft::TOrder::Less;
}
[[gnu::always_inline]] constexpr bool operator>(TSoftExtended a, TSoftExtended b) {
  return soft::Compare(a, b) == soft::TOrder::Greater;
}
// Not written as !(a > b), which would be true for unordered operands; with a NaN both tests here
// fail.
[[gnu::always_inline]] constexpr bool operator<=(TSoftExtended a, TSoftExtended b) {
  const soft::TOrder order = soft::Compare(a, b);
  return order == soft::TOrder::Less || order == soft::TOrder::Equal;
}
[[gnu::always_inline]] constexpr bool operator>=(TSoftExtended a, TSoftExtended b) {
  const soft::TOrder order = soft::Compare(a, b);
  return order == soft::TOrder::Greater || order == soft::TOrder::Equal;
}

constexpr TSoftExtended Fabs(TSoftExtended x) {
  return soft::WithSign(x, 0);
}
constexpr TSoftExtended CopySign(TSoftExtended magnitude, TSoftExtended sign) {
  return soft::WithSign(magnitude, soft::SignOf(sign));
}
constexpr bool SignBit(TSoftExtended x) {
  return soft::SignOf(x) != 0;
}
constexpr bool IsInf(TSoftExtended x) {
  return soft::IsInfEncoding(x);
}
// Also true for unsupported encodings, in step with the comparisons.
constexpr bool IsNaN(TSoftExtended x) {
  return soft::IsUnordered(x);
}
constexpr TSoftExtended Floor(TSoftExtended x) {
  return soft::ToIntegral(x, soft::TToIntegral::Down);
}
constexpr TSoftExtended NearbyInt(TSoftExtended x) {
  return soft::ToIntegral(x, soft::TToIntegral::NearestEven);
}
constexpr TSoftExtended Fmod(TSoftExtended x, TSoftExtended y) {
  return soft::Remainder(x, y);
}
constexpr TSoftExtended Ldexp(TSoftExtended x, int n) {
  return soft::ScaleByPowerOfTwo(x, n);
}

// The encoding's sign is the top bit of its 16, as a double's is of its 64.
constexpr TExtendedBits ExtendedBits(TSoftExtended x) {
  // Bit 63 moves to bit 15, above the 15 exponent bits: -1 gives 0x8000 | 0x3FFF = 0xBFFF.
  return {static_cast<std::uint16_t>(soft::SignOf(x) >> 48 | x.Exponent), x.Significand};
}
constexpr TSoftExtended SoftFromBits(TExtendedBits bits) {
  // Widened before the shift, as a 16-bit value would promote only to int. The mask then drops the
  // exponent bits that moved up along with the sign.
  return soft::Pack(std::uint64_t{bits.SignExponent} << 48 & kDoubleSignBit,
                    bits.SignExponent & kExtendedMaxExponent, bits.Significand);
}
