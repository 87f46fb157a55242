#include "tests/support/extended_testing.h"

#include <cinttypes>
#include <cstdio>

namespace {
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint16_t kSignBit = 0x8000;

bool IsNaNBits(TExtendedBits bits) {
  return (bits.SignExponent & 0x7FFF) == kExtendedMaxExponent && bits.Significand != kIntegerBit;
}

// The magnitude as (exponent, significand), which orders like the value: a subnormal's
// significand is below the integer bit, and the smallest normal follows the largest
// subnormal.
struct TMagnitude {
  std::uint16_t Exponent;
  std::uint64_t Significand;

  friend bool operator<(const TMagnitude& a, const TMagnitude& b) {
    return a.Exponent != b.Exponent ? a.Exponent < b.Exponent : a.Significand < b.Significand;
  }
};

TMagnitude MagnitudeOf(TExtendedBits bits) {
  return {static_cast<std::uint16_t>(bits.SignExponent & 0x7FFF), bits.Significand};
}
bool Negative(TExtendedBits bits) {
  return (bits.SignExponent & kSignBit) != 0;
}
bool IsZero(TMagnitude m) {
  return m.Exponent == 0 && m.Significand == 0;
}

// a < b by value, neither a NaN; the two zeros are equal.
bool Less(TExtendedBits a, TExtendedBits b) {
  const TMagnitude ma = MagnitudeOf(a), mb = MagnitudeOf(b);
  const bool na = Negative(a) && !IsZero(ma), nb = Negative(b) && !IsZero(mb);
  if (na != nb) return na;
  return na ? mb < ma : ma < mb;
}

TMagnitude Larger(TMagnitude m) {
  if (m.Exponent == 0) {  // a subnormal: the integer bit, once reached, makes it normal
    ++m.Significand;
    if (m.Significand == kIntegerBit) m.Exponent = 1;
  } else if (++m.Significand == 0) {  // a carry out of the significand: the next binade
    ++m.Exponent;
    m.Significand = kIntegerBit;
  }
  return m;
}

TMagnitude Smaller(TMagnitude m) {
  if (m.Exponent != 0 && m.Significand == kIntegerBit) {  // the binade below, or subnormals
    --m.Exponent;
    m.Significand = m.Exponent == 0 ? kIntegerBit - 1 : ~std::uint64_t{0};
  } else {
    --m.Significand;
  }
  return m;
}
}  // namespace

std::string ExtendedText(Extended x) {
  const TExtendedBits bits = ExtendedBits(x);
  char text[64];
  std::snprintf(text, sizeof text, "0x%04x:%016" PRIx64 " (%.17g)", bits.SignExponent,
                bits.Significand, static_cast<double>(x));
  return text;
}

void PrintTo(const TExtendedBits& bits, std::ostream* out) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%04x:%016" PRIx64, bits.SignExponent, bits.Significand);
  *out << text;
}

Extended NextAfter(Extended x, Extended toward) {
  const TExtendedBits from = ExtendedBits(x), to = ExtendedBits(toward);
  if (IsNaNBits(from)) return x;
  if (IsNaNBits(to)) return toward;
  const bool up = Less(from, to);
  if (!up && !Less(to, from)) return toward;

  const TMagnitude m = MagnitudeOf(from);
  if (IsZero(m)) return ExtendedFromBits({static_cast<std::uint16_t>(up ? 0 : kSignBit), 1});
  const TMagnitude next = up != Negative(from) ? Larger(m) : Smaller(m);
  return ExtendedFromBits(
      {static_cast<std::uint16_t>((from.SignExponent & kSignBit) | next.Exponent),
       next.Significand});
}

#if TALOVIR_EXTENDED_IS_SOFT
std::ostream& operator<<(std::ostream& out, const TSoftExtended& x) {
  return out << ExtendedText(x);
}
#endif
