#pragma once

#include <limits>

// The 80-bit extended format: 64-bit significand, 15-bit exponent. All intermediate
// results of the conversions and of the model's arithmetic are formed in it.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "talovir needs long double to be the x87 80-bit extended format "
              "(64-bit significand); this compiler or target does not provide it");
