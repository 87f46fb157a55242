#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/exact_float.h"

// What the exact model expects of a decimal number given by its parts.
struct TDecimalParts {
  bool Negative = false;
  std::string Digits;  // mantissa digits, integer and fraction part
  long FractionDigits = 0;
  long Exponent = 0;  // the written exponent, at its full value
};

enum class TExpectedFault { None, ConversionOverflow, StoreOverflow };

struct TExpectedStore {
  TExpectedFault Fault = TExpectedFault::None;
  double Value = 0;  // the stored double where there is no fault
};

// The conversion modelled step by step with exact rounding to 64-bit significands
// (mantissa, power of ten, product or quotient), then the store to double.
TExpectedStore ModelDecimalStore(const TDecimalParts& parts);

// The nearest integer to the exact rational, ties to even; nothing outside 64 bits.
std::optional<std::int64_t> ModelRound(const TExactRational& value);

// The result text of R/100 with "." (or the given separator text) as the decimal mark.
std::string ModelResultText(std::int64_t r, const std::string& separator);

// The decimal digits of |x| with the point placed exactly (e.g. "0.000123").
std::string ExactDecimalText(const TExactFloat& x);
