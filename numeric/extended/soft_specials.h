#pragma once

#include "numeric/extended/soft_format.h"

// The x87 unit's rules for NaNs: an invalid operation gives the "real indefinite", a
// negative quiet NaN; a NaN operand comes out quieted; of a quiet and a signalling NaN the
// quiet one wins, of two of a kind the one with the larger significand. An unsupported
// encoding is an invalid operand.
namespace soft {

inline constexpr TSoftExtended kDefaultNaN =
    Pack(kDoubleSignBit, kExtendedMaxExponent, kIntegerBit | kQuietBit);

constexpr TSoftExtended Quieted(TSoftExtended x) {
  x.Significand |= kQuietBit;
  return x;
}

// The result of an operation with a NaN or an unsupported operand among a and b.
constexpr TSoftExtended PropagateNaN(TSoftExtended a, TSoftExtended b) {
  if (IsUnsupportedEncoding(a) || IsUnsupportedEncoding(b)) return kDefaultNaN;
  if (!IsNaNEncoding(b)) return Quieted(a);
  if (!IsNaNEncoding(a)) return Quieted(b);
  const bool a_quiet = (a.Significand & kQuietBit) != 0, b_quiet = (b.Significand & kQuietBit) != 0;
  if (a_quiet != b_quiet) return a_quiet ? a : Quieted(b);
  if (a.Significand != b.Significand) return Quieted(a.Significand > b.Significand ? a : b);
  return Quieted(SignOf(a) ? b : a);  // equal significands: the positive one
}

// The result of an operation with one operand that is a NaN or unsupported.
constexpr TSoftExtended PropagateNaN(TSoftExtended a) {
  return IsUnsupportedEncoding(a) ? kDefaultNaN : Quieted(a);
}

}  // namespace soft
