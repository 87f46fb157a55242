#pragma once

#include <concepts>
#include <cstdint>

#include "numeric/extended/double_bits.h"
#include "numeric/extended/loop_concept.h"
#include "numeric/extended/plus_zero.h"
#include "numeric/extended/soft_extended.h"  // the general operations, whose kernels it shares

// The software type's arithmetic of the hot loop: the x87 unit's results bit for bit, on
// the general operations' unpacked form (TUnpacked), with their kernels (soft_add.h,
// soft_mul.h), their one rounding (soft_round.h) and their store (soft_convert.h), but
// without the class and range tests that they make on every operand, and with one check a
// step in their place.
//
// Why no operation of a step can leave the extended range: its operands are doubles, or
// results of earlier operations of the same step, and a step forms at most sums and
// differences of products of three doubles. Such a product lies between 2^-3222 and
// 2^3072, a sum of a few of them below 2^3076, and a difference that does not cancel
// exactly is at least an ulp of its smaller operand, above 2^-3300. The extended format
// holds normal values from 2^-16382 to 2^16384: every result is a normal extended value,
// its significand rounded to 64 bits, or an exact zero. A product of a zero keeps the sum
// of its factors' exponents, still below every non-zero value's: no sum of a few zeros'
// exponents and extended ones comes near theirs.
//
// What the loop's operations do not compute, they report instead: a store whose value is
// too large for the short path, and a load of an infinity or a NaN, clear the top bit of a
// check that the arithmetic gathers over a step; where a step lost it, the caller computes
// the step again with the general operations.
namespace soft {

// A double, exactly; an infinity or a NaN (no state of a run, but a value nonetheless)
// clears the top bit of check.
[[gnu::always_inline]] constexpr TUnpacked LoopLoad(double value, std::uint64_t& check) {
  return UnpackDouble(__builtin_bit_cast(std::uint64_t, value), check);
}

// A product not formed yet. A sum whose other term lies far above it needs no more of it
// than a bound on its exponent, and forms none of it: the prey's last term, (X F) Y, is
// that far in the worst case and the dense one, and would cost two products a step.
template <class TLeft>
struct TProduct {
  TLeft Left;
  TUnpacked Right;
  // Formed where a value is needed: as a factor, or for a store.
  [[gnu::always_inline]] constexpr operator TUnpacked() const { return Form(*this); }
};

[[gnu::always_inline]] constexpr TUnpacked Form(TUnpacked x) {
  return x;
}
template <class TLeft>
[[gnu::always_inline]] constexpr TUnpacked Form(TProduct<TLeft> p) {
  const TExactProduct exact = MultiplyExact(Form(p.Left), p.Right);
  return Round(exact.Sign, exact.Exponent, exact.High, exact.Low);
}

// Each product of significands in [1, 2) lies below 4, and rounds below 4 too: its top is
// at most one place above the sum of its factors' exponents.
[[gnu::always_inline]] constexpr std::int64_t TopAtMost(TUnpacked x) {
  return x.Exponent;
}
template <class TLeft>
[[gnu::always_inline]] constexpr std::int64_t TopAtMost(TProduct<TLeft> p) {
  return TopAtMost(p.Left) + p.Right.Exponent + 1;
}

[[gnu::always_inline]] constexpr std::uint64_t SignOf(TUnpacked x) {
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
// What the loop's operators take: a value, or a product still to form.
template <class T>
concept Operand = std::same_as<T, TUnpacked> || kIsProduct<T>;

template <Operand TLeft>
[[gnu::always_inline]] constexpr TProduct<TLeft> operator*(TLeft x, TUnpacked y) {
  return {x, y};
}

// x + term, the term's sign taken as term_sign. A term far below x is x (AddUnpacked's
// rule, with x and y the other way round): taken as a branch, not a select, so that where
// it is foreseen, as with a dwindling population's term every step, the result does not
// wait for the term, which is not even formed.
template <Operand TY>
[[gnu::always_inline]] constexpr TUnpacked AddTerm(TUnpacked x, TY term, std::uint64_t term_sign) {
  if (x.Exponent - TopAtMost(term) > 65 && x.Significand != 0) return x;
  TUnpacked y = Form(term);
  y.Sign = term_sign;
  return AddUnpacked(x, y);
}

template <Operand TX, Operand TY>
[[gnu::always_inline]] constexpr TUnpacked operator+(TX x, TY y) {
  return AddTerm(Form(x), y, SignOf(y));
}
template <Operand TX, Operand TY>
[[gnu::always_inline]] constexpr TUnpacked operator-(TX x, TY y) {
  return AddTerm(Form(x), y, SignOf(y) ^ kDoubleSignBit);
}
template <Operand TX>
[[gnu::always_inline]] constexpr TUnpacked operator-(TX x, TPlusZero) {
  return Form(x);
}

// The store into a double (StoreBelow1023). Values from 2^1023 up fail the check: a
// rounding carry there reaches infinity, which is the general path's to raise.
[[gnu::always_inline]] constexpr double LoopStore(TUnpacked x, std::uint64_t& check) {
  check &= x.Exponent < 1023 ? ~std::uint64_t{0} : 0;
  return StoreBelow1023(x);
}

// The store, and the stored double as a loop value again, as the next operation reads it:
// for a normal double straight from the rounding, without taking the double apart.
[[gnu::always_inline]] constexpr TUnpacked LoopStoreAndLoad(TUnpacked x, double& slot,
                                                            std::uint64_t& check) {
  const std::int64_t e = x.Exponent;
  if (e >= -1022 && e < 1023) [[likely]] {
    const std::uint64_t m = DoubleSignificand(x.Significand, 11);
    const std::uint64_t carry = m >> 53;  // rounded up to 2^53: the next binade
    slot = DoubleFromFields(x.Sign, e + 1022, m);
    return {m << 11 | carry << 63, e + static_cast<std::int64_t>(carry), x.Sign};
  }
  slot = LoopStore(x, check);
  std::uint64_t finite = 0;  // what was just stored is finite, or failed the check above
  return LoopLoad(slot, finite);
}

}  // namespace soft

// The software type's loop arithmetic (LoopArithmetic, loop_concept.h). Its run is bound by
// the instructions a core retires.
class TSoftLoopArithmetic {
 public:
  using TValue = soft::TUnpacked;
  using TResult = soft::TUnpacked;  // what an operation gives, and Store takes
  using TCoefficient = soft::TUnpacked;
  static constexpr bool kBoundByInstructions = true;

  [[gnu::always_inline]] void LoadCoefficient(soft::TUnpacked& to, double v) {
    to = soft::LoopLoad(v, coefficients_);
  }
  // A harvest of any other bits than +0 would be a wrong choice of the caller's: never
  // vouched for.
  void LoadCoefficient(TPlusZero&, double c) {
    coefficients_ &= __builtin_bit_cast(std::uint64_t, c) == 0 ? ~std::uint64_t{0} : 0;
  }
  [[gnu::always_inline]] soft::TUnpacked Load(const double& v) { return soft::LoopLoad(v, check_); }
  [[gnu::always_inline]] soft::TUnpacked Store(soft::TUnpacked value, double& slot) {
    return soft::LoopStoreAndLoad(value, slot, check_);
  }
  [[gnu::always_inline]] void StartStep() { check_ = ~std::uint64_t{0}; }
  [[gnu::always_inline]] bool Good() const { return ((check_ & coefficients_) >> 63) != 0; }

 private:
  std::uint64_t coefficients_ = ~std::uint64_t{0};  // every coefficient finite
  std::uint64_t check_ = ~std::uint64_t{0};
};
static_assert(LoopArithmetic<TSoftLoopArithmetic>);
