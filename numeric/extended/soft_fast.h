#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <utility>

#include "numeric/extended/soft_align.h"
#include "numeric/extended/soft_extended.h"  // soft::RoundNearestEven, with the type it rounds
#include "numeric/extended/wide_multiply.h"

// The software extended arithmetic of the hot loop: the x87 unit's results bit for bit,
// without the class and range tests that the general operations (soft_*.h) make on every
// operand, and with one check a step in their place.
//
// Why no operation of a step can leave the extended range: its operands are doubles, or
// results of earlier operations of the same step, and a step forms at most sums and
// differences of products of three doubles. Such a product lies between 2^-3222 and
// 2^3072, a sum of a few of them below 2^3076, and a difference that does not cancel
// exactly is at least an ulp of its smaller operand, above 2^-3300. The extended format
// holds normal values from 2^-16382 to 2^16384: every result is a normal extended value,
// its significand rounded to 64 bits, or an exact zero.
//
// What the fast operations do not compute, they report instead: a store whose value is too
// large for the short path, and a load of an infinity or a NaN, clear the top bit of a
// check that the caller gathers over a step; where a step lost it, the caller computes the
// step again with the general operations.
namespace soft_fast {

// Zeros are exact: significand 0 and an exponent far below every non-zero value's (a load
// gives kZeroExponent, a product of a zero the sum of its factors' exponents), so that a
// zero is the smaller operand of any sum with a non-zero value and aligns to nothing.
// Exponents are unbiased here: the bias would only be added and taken away again.
inline constexpr std::int64_t kZeroExponent = -(std::int64_t{1} << 40);
inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// (-1)^(Sign >> 63) * Significand * 2^(Exponent - 63), Significand with its integer bit
// set, or an exact zero (Significand 0). Sign is a double's sign bit, kTop or 0: signs
// combine and are stored as they stand.
struct TFast {
  std::uint64_t Significand = 0;
  std::int64_t Exponent = kZeroExponent;
  std::uint64_t Sign = 0;
};

// A double, exactly. A subnormal is normalised; an infinity or a NaN (no state of a run,
// but a value nonetheless) clears the top bit of check.
[[gnu::always_inline]] constexpr TFast Load(double value, std::uint64_t& check) {
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const auto field = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  TFast x;
  x.Sign = bits & kTop;
  if (field != 0) [[likely]] {
    x.Significand = (fraction | std::uint64_t{1} << 52) << 11;
    x.Exponent = field - 1023;
    check &= field != 0x7FF ? ~std::uint64_t{0} : 0;
  } else if (fraction != 0) {  // a subnormal: predators dying out
    const int shift = std::countl_zero(fraction);
    x.Significand = fraction << shift;
    x.Exponent = 63 - 1074 - shift;
  }
  return x;
}

// The rounded value. A carry out of 64 bits (a significand of all ones, rounded up) wraps
// the rounded significand to 0, below the significand: the value is then the next power of
// two, never beyond the range. Taken as a branch: it is all but never taken.
[[gnu::always_inline]] constexpr TFast Round(std::uint64_t sign, std::int64_t exponent,
                                             std::uint64_t significand, std::uint64_t rest) {
  const std::uint64_t rounded = soft::RoundNearestEven(significand, rest);
  if (rounded < significand) [[unlikely]] {
    return {kTop, exponent + 1, sign};
  }
  return {rounded, exponent, sign};
}

[[gnu::always_inline]] constexpr TFast Multiply(TFast x, TFast y) {
  const TWide product = MultiplyWide(x.Significand, y.Significand);
  // Below 2^127 the product takes one place more. Written for a branch where the compiler
  // sees fit, as are a sum's carry and a difference's cancelled place: a long run's states
  // change slowly (one that changes fast soon overflows, or repeats), and so do these.
  const std::uint64_t top = product.High >> 63;
  const std::uint64_t high = top != 0 ? product.High : product.High << 1 | product.Low >> 63;
  const std::uint64_t low = top != 0 ? product.Low : product.Low << 1;
  // A zero factor gives a zero (high is 0 then), its exponent still below every non-zero
  // value's: no sum of a few zeros' exponents and extended ones comes near theirs.
  const std::int64_t exponent = x.Exponent + y.Exponent + static_cast<std::int64_t>(top);
  return Round(x.Sign ^ y.Sign, exponent, high, low);
}

// A product not formed yet. A sum whose other term lies far above it needs no more of it
// than a bound on its exponent, and forms none of it: the prey's last term, (X F) Y, is
// that far in the worst case and the dense one, and would cost two products a step.
template <class TLeft>
struct TProduct {
  TLeft Left;
  TFast Right;
  // Formed where a value is needed: as a factor, or for a store.
  [[gnu::always_inline]] constexpr operator TFast() const { return Form(*this); }
};

[[gnu::always_inline]] constexpr TFast Form(TFast x) {
  return x;
}
template <class TLeft>
[[gnu::always_inline]] constexpr TFast Form(TProduct<TLeft> p) {
  return Multiply(Form(p.Left), p.Right);
}

// Each product of significands in [1, 2) lies below 4, and rounds below 4 too: its top is
// at most one place above the sum of its factors' exponents.
[[gnu::always_inline]] constexpr std::int64_t TopAtMost(TFast x) {
  return x.Exponent;
}
template <class TLeft>
[[gnu::always_inline]] constexpr std::int64_t TopAtMost(TProduct<TLeft> p) {
  return TopAtMost(p.Left) + p.Right.Exponent + 1;
}

[[gnu::always_inline]] constexpr std::uint64_t SignOf(TFast x) {
  return x.Sign;
}
template <class TLeft>
[[gnu::always_inline]] constexpr std::uint64_t SignOf(TProduct<TLeft> p) {
  return SignOf(p.Left) ^ p.Right.Sign;
}

template <class T>
inline constexpr bool kIsProduct = false;
template <class TLeft>
inline constexpr bool kIsProduct<TProduct<TLeft>> = true;
// What the fast operators take: a value, or a product still to form.
template <class T>
concept Operand = std::same_as<T, TFast> || kIsProduct<T>;

template <Operand TLeft>
[[gnu::always_inline]] constexpr TProduct<TLeft> operator*(TLeft x, TFast y) {
  return {x, y};
}

// x + y, y's sign taken as y_sign. The same steps as soft::AddUnpacked, on the fast
// value: an exact zero result of operands of opposite signs is +0, of one sign that sign.
template <Operand TY>
[[gnu::always_inline]] constexpr TFast AddSigned(TFast x, TY term, std::uint64_t y_sign) {
  // An operand whose top lies more than 65 places below the other's is under a quarter of
  // the larger one's ulp: the sum rounds to the larger operand, whatever the signs (the
  // larger non-zero, as a zero is the larger only of another zero). Taken as a branch, not
  // a select: where it is foreseen, as with a dwindling population's term every step, the
  // result does not wait for the smaller operand, which is not even formed.
  if (x.Exponent - TopAtMost(term) > 65 && x.Significand != 0) return x;
  TFast y = Form(term);
  y.Sign = y_sign;
  if (x.Exponent - y.Exponent < -65 && y.Significand != 0) return y;
  const bool x_smaller =
      x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand);
  if (x_smaller) std::swap(x, y);
  const std::int64_t distance = x.Exponent - y.Exponent;
  std::uint64_t high = 0, rest = 0;
  soft::Align(y.Significand, distance, high, rest);
  if (x.Sign == y.Sign) {
    const std::uint64_t sum = x.Significand + high;
    if (sum >= high) return Round(x.Sign, x.Exponent, sum, rest);
    // A carry takes one place more. Only a term aligned by under 64 places carries, and
    // that shift jams nothing: the rest's last bit, shifted out here, is clear.
    return Round(x.Sign, x.Exponent + 1, sum >> 1 | kTop, sum << 63 | rest >> 1);
  }
  // Exact cancellation, of equal values or of two zeros (whatever their exponents): +0.
  if (x.Significand == high && rest == 0) return {0, kZeroExponent, 0};
  // |x| > |y|
  const soft::TNormalDifference d =
      soft::SubtractAlignedBits(x.Exponent, distance, x.Significand, high, rest);
  return Round(x.Sign, d.Exponent, d.High, d.Low);
}

template <Operand TX, Operand TY>
[[gnu::always_inline]] constexpr TFast operator+(TX x, TY y) {
  return AddSigned(Form(x), y, SignOf(y));
}
template <Operand TX, Operand TY>
[[gnu::always_inline]] constexpr TFast operator-(TX x, TY y) {
  return AddSigned(Form(x), y, SignOf(y) ^ kTop);
}

// The store into a double, rounded as the x87 store rounds (to nearest, ties to even, onto
// the subnormal grid below the normal range). Values from 2^1023 up fail the check: a
// rounding carry there reaches infinity, which is the general path's to raise.
[[gnu::always_inline]] constexpr double Store(TFast x, std::uint64_t& check) {
  const std::int64_t e = x.Exponent;  // x in [2^e, 2^(e+1))
  check &= e < 1023 ? ~std::uint64_t{0} : 0;
  if (e >= -1074 && e < 1023) [[likely]] {
    const std::int64_t shift = e >= -1022 ? 11 : 11 - 1022 - e;  // at most 63
    const std::uint64_t m =
        soft::RoundNearestEven(x.Significand >> shift, x.Significand << 1 << (63 - shift));
    // m is below 2^53, or 2^53 after a carry, which moves into the exponent field by itself;
    // a subnormal's m is its encoding, and its carry to 2^52 the smallest normal.
    const auto base = static_cast<std::uint64_t>(e >= -1022 ? e + 1022 : 0);
    return __builtin_bit_cast(double, x.Sign | ((base << 52) + m));
  }
  // Zero stays zero. Below half the smallest subnormal the store gives zero; from the half
  // (a tie, to the even zero) to the smallest subnormal it gives that one or zero.
  const std::uint64_t m = e == -1075 && x.Significand != kTop ? 1 : 0;
  return __builtin_bit_cast(double, x.Sign | (e < -1074 ? m : 0));
}

// The store, and the stored double as a fast value again, as the next operation reads it:
// for a normal double straight from the rounding, without taking the double apart.
[[gnu::always_inline]] constexpr TFast StoreAndLoad(TFast x, double& slot, std::uint64_t& check) {
  const std::int64_t e = x.Exponent;
  if (e >= -1022 && e < 1023) [[likely]] {
    const std::uint64_t m = soft::RoundNearestEven(x.Significand >> 11, x.Significand << 53);
    const std::uint64_t carry = m >> 53;  // rounded up to 2^53: the next binade
    slot = __builtin_bit_cast(double, x.Sign | ((static_cast<std::uint64_t>(e + 1022) << 52) + m));
    return {m << 11 | carry << 63, x.Exponent + static_cast<std::int64_t>(carry), x.Sign};
  }
  slot = Store(x, check);
  std::uint64_t finite = 0;  // what was just stored is finite, or failed the check above
  return Load(slot, finite);
}

// A harvest of exactly +0, known before the loop: v - (+0) is v for every v, -0 included.
struct TPlusZero {};
template <Operand TX>
[[gnu::always_inline]] constexpr TFast operator-(TX x, TPlusZero) {
  return Form(x);
}

}  // namespace soft_fast
