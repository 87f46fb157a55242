#include "numeric/store_double.h"

#include <cmath>

#include "numeric/exceptions.h"

namespace {
// Halfway between the largest finite double (2^1024 - 2^971) and 2^1024; the tie rounds
// up, because the largest double has an odd significand.
const Extended kOverflowThreshold = std::ldexp(Extended{1}, 1024) - std::ldexp(Extended{1}, 970);
}  // namespace

double StoreDouble(Extended value) {
  if (!(std::fabs(value) < kOverflowThreshold)) throw EOverflow();
  return static_cast<double>(value);
}
