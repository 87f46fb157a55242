#include "tests/support/exact_float.h"

#include <cmath>

namespace {
mpq_class PowerOfTwo(long e) {
  mpz_class p = 1;
  mpz_mul_2exp(p.get_mpz_t(), p.get_mpz_t(), static_cast<mp_bitcnt_t>(e < 0 ? -e : e));
  return e < 0 ? mpq_class(1, p) : mpq_class(p);
}

// floor(log2 q) for q > 0.
long FloorLog2(const mpq_class& q) {
  long e = static_cast<long>(mpz_sizeinbase(q.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(q.get_den_mpz_t(), 2));
  while (q < PowerOfTwo(e)) --e;
  while (q >= PowerOfTwo(e + 1)) ++e;
  return e;
}
}  // namespace

mpq_class TExactFloat::Value() const {
  mpq_class v(Mantissa);
  v *= PowerOfTwo(Exponent);
  return Negative ? mpq_class(-v) : v;
}

std::optional<TExactFloat> RoundToFormat(const mpq_class& q, bool negative,
                                         const TFloatFormat& format) {
  const mpq_class magnitude = abs(q);
  TExactFloat out{negative, 0, format.MinQuantum};
  if (magnitude == 0) return out;

  const long quantum = std::max(FloorLog2(magnitude) - (format.Precision - 1), format.MinQuantum);
  const mpq_class scaled = magnitude / PowerOfTwo(quantum);
  mpz_class t, remainder;
  mpz_tdiv_qr(t.get_mpz_t(), remainder.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
  const int half = cmp(2 * remainder, scaled.get_den());
  if (half > 0 || (half == 0 && mpz_odd_p(t.get_mpz_t()))) ++t;

  out.Mantissa = t;
  out.Exponent = quantum;
  if (abs(out.Value()) >= PowerOfTwo(format.MaxExponent)) return std::nullopt;
  return out;
}

TExactFloat FromLongDouble(long double x) {
  TExactFloat out{std::signbit(x), 0, 0};
  int e = 0;
  const long double fraction = std::frexp(std::fabs(x), &e);
  const auto bits = static_cast<unsigned long long>(std::ldexp(fraction, 64));
  out.Mantissa = mpz_class(static_cast<unsigned long>(bits >> 32)) << 32;
  out.Mantissa += static_cast<unsigned long>(bits & 0xFFFFFFFFu);
  out.Exponent = e - 64;
  return out;
}

long double ToLongDouble(const TExactFloat& x) {
  mpz_class m = x.Mantissa;
  long e = x.Exponent;
  while (mpz_sizeinbase(m.get_mpz_t(), 2) > 64) {  // only trailing zeros are dropped here
    m >>= 1;
    ++e;
  }
  const mpz_class high = m >> 32;
  const mpz_class low = m - (high << 32);
  const long double mantissa = std::ldexp(static_cast<long double>(high.get_ui()), 32) +
                               static_cast<long double>(low.get_ui());
  const long double magnitude = std::ldexp(mantissa, static_cast<int>(e));
  return x.Negative ? -magnitude : magnitude;
}

double ToDouble(const TExactFloat& x) {
  return static_cast<double>(ToLongDouble(x));
}
