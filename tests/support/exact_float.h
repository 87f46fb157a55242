#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <optional>

#include "numeric/extended/extended.h"

// Exact integers and rationals of any size (Boost.Multiprecision, header-only, so the model
// builds for every target the program does).
using TExactInteger = boost::multiprecision::cpp_int;
using TExactRational = boost::multiprecision::cpp_rational;

// A binary floating-point value held exactly, (-1)^Negative * Mantissa * 2^Exponent,
// and rounding of exact rationals to a format: the reference the hardware is tested
// against.
struct TExactFloat {
  bool Negative = false;
  TExactInteger Mantissa = 0;
  long Exponent = 0;

  TExactRational Value() const;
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
std::optional<TExactFloat> RoundToFormat(const TExactRational& q, bool negative,
                                         const TFloatFormat& format);

// The same for |numerator / denominator| * 2^exponent. The power of two stays apart from
// the ratio, so that products and quotients of floating-point values round without
// forming their huge exact rationals.
std::optional<TExactFloat> RoundToFormat(const TExactInteger& numerator,
                                         const TExactInteger& denominator, long exponent,
                                         bool negative, const TFloatFormat& format);

// Conversions to and from the program's types, all exact and made on their encodings, so
// that the model uses none of the arithmetic it is the reference for. Each refuses
// (std::domain_error) what it cannot hold: an infinity, a NaN or an unsupported encoding
// for FromExtended and FromDouble, a value that is not exact in the format or lies beyond
// it for ToExtended and ToDouble. A zero keeps its sign.
TExactFloat FromExtended(Extended x);
Extended ToExtended(const TExactFloat& x);
// The same on the 80-bit encoding itself, for either extended type.
TExactFloat FromExtendedBits(TExtendedBits bits);
TExtendedBits ToExtendedBits(const TExactFloat& x);
TExactFloat FromDouble(double x);
double ToDouble(const TExactFloat& x);
