#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a decimal number text says, read without any arithmetic: sign, mantissa digits and
// exponent. The value is computed from it separately (decimal_value.h).
struct TDecimalSyntax {
  bool Negative = false;
  std::string Digits;         // every mantissa digit, integer and fraction part, in order
  int FractionDigits = 0;     // how many of them stand after the point
  std::int64_t Exponent = 0;  // the written exponent, saturated at +-kExponentBound
};

// Far beyond any exponent that can change a value: saturating there keeps the sign and
// the "too large to matter" verdict of every longer exponent.
inline constexpr std::int64_t kExponentBound = 1'000'000'000;

// Reads a whole text of the form [sign] mantissa [("E"|"e") [sign] digits], where the
// mantissa has at least one digit and at most one "."; anything else gives nothing.
std::optional<TDecimalSyntax> ReadDecimalSyntax(std::u32string_view text);
