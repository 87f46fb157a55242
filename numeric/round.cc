#include "numeric/round.h"

#include <cmath>

#include "numeric/exceptions.h"

std::int64_t Round(Extended t) {
  constexpr Extended two63 = 0x1p63L;
  const Extended magnitude = std::fabs(t);
  // The negated test also refuses a NaN.
  if (!(magnitude <= two63)) throw EInvalidOp();

  // Rounding the magnitude keeps ties to even symmetric, and its fraction is exact.
  Extended r = std::floor(magnitude);
  const Extended fraction = magnitude - r;
  if (fraction > Extended{0.5L} || (fraction == Extended{0.5L} && std::fmod(r, 2) != 0)) r += 1;

  if (t < 0) {
    if (r > two63) throw EInvalidOp();
    return r == two63 ? INT64_MIN : -static_cast<std::int64_t>(r);
  }
  if (r >= two63) throw EInvalidOp();
  return static_cast<std::int64_t>(r);
}
