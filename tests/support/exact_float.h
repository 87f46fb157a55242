#pragma once

#include <gmpxx.h>

#include <optional>

// A binary floating-point value held exactly, (-1)^Negative * Mantissa * 2^Exponent,
// and rounding of exact rationals to a format: the reference the hardware is tested
// against.
struct TExactFloat {
  bool Negative = false;
  mpz_class Mantissa = 0;
  long Exponent = 0;

  mpq_class Value() const;
};

struct TFloatFormat {
  int Precision;     // significand bits
  long MinQuantum;   // exponent of the smallest subnormal's unit
  long MaxExponent;  // values of 2^MaxExponent and more are beyond the format
};

inline constexpr TFloatFormat kExtendedFormat{64, -16445, 16384};
inline constexpr TFloatFormat kDoubleFormat{53, -1074, 1024};

// q rounded to the format, nearest with ties to even; nothing where it rounds beyond the
// largest finite value. A zero result carries the sign given.
std::optional<TExactFloat> RoundToFormat(const mpq_class& q, bool negative,
                                         const TFloatFormat& format);

// Conversions to and from the hardware types, both exact.
TExactFloat FromLongDouble(long double x);
long double ToLongDouble(const TExactFloat& x);
double ToDouble(const TExactFloat& x);
