#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "numeric/extended/extended.h"

// Helpers for tests of extended values that work with either Extended.

// The 80-bit encoding's integer bit, the significand's top bit: set in every normal value.
inline constexpr std::uint64_t kSignificandIntegerBit = std::uint64_t{1} << 63;

// The 80-bit encoding in hex and the nearest double, for failure messages:
// "0x3fff:c000000000000000 (1.5)".
std::string ExtendedText(Extended x);

// The neighbour of x in the extended format in the direction of toward, found on the
// encoding alone (no arithmetic of the type under test): toward itself where the two are
// equal, a NaN where either is one. From a zero it gives the smallest subnormal.
Extended NextAfter(Extended x, Extended toward);

#if TALOVIR_EXTENDED_IS_SOFT
// GoogleTest prints values through this; long double has its own.
std::ostream& operator<<(std::ostream& out, const TSoftExtended& x);
#endif

// GoogleTest prints encodings through this.
void PrintTo(const TExtendedBits& bits, std::ostream* out);
