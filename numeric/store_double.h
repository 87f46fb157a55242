#pragma once

#include "numeric/extended.h"

// The one way a value enters a double variable: rounded to nearest, ties to even.
// Raises EOverflow where the value would round beyond the largest finite double, that is
// from a magnitude of 2^1024 - 2^970 on; below the normal range it becomes subnormal or
// zero without a fault.
double StoreDouble(Extended value);
