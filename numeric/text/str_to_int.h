#pragma once

#include <cstdint>
#include <string_view>

// Converts an integer text: leading blanks and tabs, an optional sign, an optional base
// prefix ("$", "0x", "0X", "x", "X" for 16, "&" for 8, "%" for 2), then digits up to the
// end. Decimal values must fit in 32 signed bits; prefixed ones in 32 unsigned bits, read
// back as the signed pattern. A refused text raises EConvertError with
// "\"<text>\" is an invalid integer".
std::int32_t StrToInt(std::string_view text);
