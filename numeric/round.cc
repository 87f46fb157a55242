#include "numeric/round.h"

#include "numeric/exceptions.h"

std::int64_t Round(Extended t) {
  constexpr Extended two63 = Extended{0x1p63};
  const Extended magnitude = Fabs(t);
  // The negated test also refuses a NaN.
  if (!(magnitude <= two63)) throw EInvalidOp();

  // Rounding the magnitude keeps ties to even symmetric, and its fraction is exact.
  Extended r = Floor(magnitude);
  const Extended fraction = magnitude - r;
  if (fraction > Extended{0.5} || (fraction == Extended{0.5} && Fmod(r, 2) != 0)) r += 1;

  if (t < 0) {
    if (r > two63) throw EInvalidOp();
    return r == two63 ? INT64_MIN : -static_cast<std::int64_t>(r);
  }
  if (r >= two63) throw EInvalidOp();
  return static_cast<std::int64_t>(r);
}
