#include "tests/support/exact_float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// floor(log2 i) for i > 0.
long FloorLog2(const TExactInteger& i) {
  return static_cast<long>(boost::multiprecision::msb(i));
}

TExactInteger PowerOfTwo(long e) {
  return TExactInteger(1) << static_cast<unsigned>(e);
}
}  // namespace

TExactRational TExactFloat::Value() const {
  const TExactInteger m = Negative ? TExactInteger(-Mantissa) : Mantissa;
  if (Exponent >= 0) return TExactRational(TExactInteger(m << static_cast<unsigned>(Exponent)));
  return TExactRational(m, PowerOfTwo(-Exponent));
}

std::optional<TExactFloat> RoundToFormat(const TExactRational& q, bool negative,
                                         const TFloatFormat& format) {
  return RoundToFormat(numerator(q), denominator(q), 0, negative, format);
}

std::optional<TExactFloat> RoundToFormat(const TExactInteger& numerator,
                                         const TExactInteger& denominator, long exponent,
                                         bool negative, const TFloatFormat& format) {
  const TExactInteger n = abs(numerator), d = abs(denominator);
  TExactFloat out{negative, 0, format.MinQuantum};
  if (n == 0) return out;

  // e = floor(log2(n / d)): n / d lies in [2^e, 2^(e+1)).
  long e = FloorLog2(n) - FloorLog2(d);
  const auto at_least = [&](long k) {  // n / d >= 2^k
    return k >= 0 ? n >= (d << static_cast<unsigned>(k)) : (n << static_cast<unsigned>(-k)) >= d;
  };
  if (!at_least(e)) --e;

  // t = n / d * 2^(exponent - quantum), an integer part and a remainder over its divisor.
  const long quantum = std::max(e + exponent - (format.Precision - 1), format.MinQuantum);
  const long shift = exponent - quantum;
  const TExactInteger dividend = shift >= 0 ? TExactInteger(n << static_cast<unsigned>(shift)) : n;
  const TExactInteger divisor = shift < 0 ? TExactInteger(d << static_cast<unsigned>(-shift)) : d;
  TExactInteger t, remainder;
  boost::multiprecision::divide_qr(dividend, divisor, t, remainder);
  const TExactInteger twice = remainder << 1;
  if (twice > divisor || (twice == divisor && bit_test(t, 0))) ++t;

  if (t != 0 && FloorLog2(t) + quantum >= format.MaxExponent) return std::nullopt;
  out.Mantissa = t;
  out.Exponent = quantum;
  return out;
}

TExactFloat FromLongDouble(long double x) {
  TExactFloat out{std::signbit(x), 0, 0};
  int e = 0;
  const long double fraction = std::frexp(std::fabs(x), &e);
  out.Mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  out.Exponent = e - 64;
  return out;
}

long double ToLongDouble(const TExactFloat& x) {
  // Only trailing zeros are dropped to fit 64 bits.
  const long drop = x.Mantissa == 0 ? 0 : std::max(FloorLog2(x.Mantissa) - 63, 0L);
  const TExactInteger m = x.Mantissa >> static_cast<unsigned>(drop);
  const long double mantissa = static_cast<long double>(m.convert_to<std::uint64_t>());
  const long double magnitude = std::ldexp(mantissa, static_cast<int>(x.Exponent + drop));
  return x.Negative ? -magnitude : magnitude;
}

double ToDouble(const TExactFloat& x) {
  return static_cast<double>(ToLongDouble(x));
}
