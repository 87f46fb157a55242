#include "tests/support/exact_float.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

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
  TExactFloat out{negative, 0, format.MinQuantum};
  if (numerator == 0) return out;
  // Over 1 (the products and sums of floating-point values) no division is needed.
  const bool whole = denominator == 1 || denominator == -1;
  const TExactInteger n = abs(numerator), d = whole ? TExactInteger(1) : abs(denominator);

  // e = floor(log2(n / d)): n / d lies in [2^e, 2^(e+1)).
  long e = FloorLog2(n);
  if (!whole) {
    e -= FloorLog2(d);
    const auto at_least = [&](long k) {  // n / d >= 2^k
      return k >= 0 ? n >= (d << static_cast<unsigned>(k)) : (n << static_cast<unsigned>(-k)) >= d;
    };
    if (!at_least(e)) --e;
  }

  // t = n / d * 2^(exponent - quantum), an integer part and a remainder over its divisor.
  const long quantum = std::max(e + exponent - (format.Precision - 1), format.MinQuantum);
  const long shift = exponent - quantum;
  TExactInteger t;
  if (whole && shift >= 0) {
    t = n << static_cast<unsigned>(shift);
  } else if (whole) {
    // Over a power of two the remainder is the bits shifted out: above a half where the
    // top one is set with any below it, a half where it is alone.
    const auto dropped = static_cast<unsigned>(-shift);
    t = n >> dropped;
    if (bit_test(n, dropped - 1) && (lsb(n) < dropped - 1 || bit_test(t, 0))) ++t;
  } else {
    const TExactInteger dividend =
        shift >= 0 ? TExactInteger(n << static_cast<unsigned>(shift)) : n;
    const TExactInteger divisor = shift < 0 ? TExactInteger(d << static_cast<unsigned>(-shift)) : d;
    TExactInteger remainder;
    boost::multiprecision::divide_qr(dividend, divisor, t, remainder);
    const TExactInteger twice = remainder << 1;
    if (twice > divisor || (twice == divisor && bit_test(t, 0))) ++t;
  }

  if (t != 0 && FloorLog2(t) + quantum >= format.MaxExponent) return std::nullopt;
  out.Mantissa = t;
  out.Exponent = quantum;
  return out;
}

namespace {
// |x| = Significand * 2^Quantum in a format's own terms: Significand below 2^Precision and
// the quantum as small as the format allows, so that a normal value has its top bit at
// Precision - 1 and a subnormal has the format's smallest quantum.
struct TEncoded {
  std::uint64_t Significand;
  long Quantum;
};

TEncoded Encode(const TExactFloat& x, const TFloatFormat& format) {
  if (x.Mantissa == 0) return {0, format.MinQuantum};
  const long top = FloorLog2(x.Mantissa) + x.Exponent;  // |x| in [2^top, 2^(top+1))
  if (top >= format.MaxExponent) throw std::domain_error("beyond the format");
  const long quantum = std::max(top - (format.Precision - 1), format.MinQuantum);
  const long shift = x.Exponent - quantum;
  if (shift < 0 && static_cast<long>(lsb(x.Mantissa)) < -shift) {
    throw std::domain_error("not exact in the format");
  }
  const TExactInteger t = shift >= 0 ? TExactInteger(x.Mantissa << static_cast<unsigned>(shift))
                                     : TExactInteger(x.Mantissa >> static_cast<unsigned>(-shift));
  return {t.convert_to<std::uint64_t>(), quantum};
}

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleHiddenBit = std::uint64_t{1} << 52;
constexpr long kDoubleBias = 1023;
}  // namespace

TExactFloat FromExtended(Extended x) {
  return FromExtendedBits(ExtendedBits(x));
}

TExactFloat FromExtendedBits(TExtendedBits bits) {
  const int biased = bits.SignExponent & 0x7FFF;
  const bool negative = (bits.SignExponent & 0x8000) != 0;
  if (biased == kExtendedMaxExponent) throw std::domain_error("not a finite extended value");
  if (biased != 0 && (bits.Significand & kIntegerBit) == 0) {
    throw std::domain_error("an unsupported extended encoding");
  }
  // A subnormal (or pseudo-denormal) has the exponent of the smallest normal.
  const long exponent = (biased == 0 ? 1 : biased) - kExtendedBias - 63;
  return {negative, bits.Significand, bits.Significand == 0 ? 0 : exponent};
}

Extended ToExtended(const TExactFloat& x) {
  return ExtendedFromBits(ToExtendedBits(x));
}

TExtendedBits ToExtendedBits(const TExactFloat& x) {
  const TEncoded e = Encode(x, kExtendedFormat);
  // The biased exponent of a normal value; subnormals and zero have 0.
  const long biased = e.Significand >= kIntegerBit ? e.Quantum + 63 + kExtendedBias : 0;
  const auto sign = static_cast<std::uint16_t>(x.Negative ? 0x8000 : 0);
  return {static_cast<std::uint16_t>(sign | biased), e.Significand};
}

TExactFloat FromDouble(double x) {
  const auto bits = __builtin_bit_cast(std::uint64_t, x);
  const long biased = static_cast<long>((bits >> 52) & 0x7FF);
  const bool negative = (bits >> 63) != 0;
  if (biased == 0x7FF) throw std::domain_error("not a finite double");
  const std::uint64_t fraction = bits & (kDoubleHiddenBit - 1);
  if (biased == 0) return {negative, fraction, fraction == 0 ? 0 : 1 - kDoubleBias - 52};
  return {negative, kDoubleHiddenBit | fraction, biased - kDoubleBias - 52};
}

double ToDouble(const TExactFloat& x) {
  const TEncoded e = Encode(x, kDoubleFormat);
  const std::uint64_t sign = x.Negative ? std::uint64_t{1} << 63 : 0;
  if (e.Significand < kDoubleHiddenBit) {  // subnormal or zero: the fraction alone
    return __builtin_bit_cast(double, sign | e.Significand);
  }
  const auto biased = static_cast<std::uint64_t>(e.Quantum + 52 + kDoubleBias);
  return __builtin_bit_cast(double, sign | biased << 52 | (e.Significand - kDoubleHiddenBit));
}
