#pragma once

#include "numeric/extended/extended.h"
#include "numeric/text/decimal_syntax.h"

// The extended value of a decimal syntax, every step rounded to a 64-bit significand:
// the mantissa digit by digit (M = M * 10 + d), the power 10^|n| (n = exponent - fraction
// digits) by repeated multiplication by ten, then M * P or M / P. Raises EOverflow when the
// value exceeds the extended range; below it the value becomes subnormal or zero.
Extended DecimalValue(const TDecimalSyntax& syntax);
