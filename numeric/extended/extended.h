#pragma once

#include <cfloat>
#include <cstdint>

// The 80-bit extended format: 64-bit significand with an explicit integer bit, 15-bit
// exponent. All intermediate results of the conversions and of the model's arithmetic are
// formed in it, each rounded to nearest with ties to even.
//
// Where long double is the x87 format (x86-64) the hardware computes it; everywhere else
// (aarch64 and WebAssembly, whose long double is binary128) TSoftExtended does, bit for
// bit. TALOVIR_SOFT_EXTENDED forces the software type on x86-64 too.
#if defined(TALOVIR_SOFT_EXTENDED) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#define TALOVIR_EXTENDED_IS_SOFT 1
#include "numeric/extended/soft_extended.h"
#include "numeric/extended/soft_loop.h"
using Extended = TSoftExtended;
using TLoopArithmetic = TSoftLoopArithmetic;
constexpr Extended ExtendedFromBits(TExtendedBits bits) {
  return SoftFromBits(bits);
}
#else
#define TALOVIR_EXTENDED_IS_SOFT 0
#include "numeric/extended/x87_extended.h"
#include "numeric/extended/x87_loop.h"
using Extended = TX87Extended;
using TLoopArithmetic = TX87LoopArithmetic;
constexpr Extended ExtendedFromBits(TExtendedBits bits) {
  return X87FromBits(bits);
}
#endif

// Both types offer the same operations: + - * / and comparisons with each other, with
// double and with integers (converted exactly), unary minus, static_cast to double (the
// store's rounding, unchecked) and to std::int64_t (truncating; 0x8000000000000000 for a
// NaN or a value outside the range), and these functions:
//   Fabs, CopySign, SignBit, IsInf, IsNaN, Floor, NearbyInt (ties to even), Fmod, Ldexp,
//   ExtendedBits and ExtendedFromBits (the 80-bit encoding).
//
// TLoopArithmetic is the hot loop's arithmetic of the same kind, a LoopArithmetic
// (loop_concept.h).
