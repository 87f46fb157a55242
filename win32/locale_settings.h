#pragma once

#include <string_view>

#include "numeric/text/format_settings.h"

// The user's decimal and digit-grouping symbols (the regional settings of the starting
// thread's locale): the first character of each, a separator that matches nothing where a
// symbol is empty, "." and "," where the locale cannot be queried. The floating-point
// environment is kept across the query.
TFormatSettings ReadLocaleFormatSettings();

// The first code point of a locale symbol (a surrogate pair is one), or kNoSeparator for
// an empty symbol.
char32_t FirstCodePoint(std::wstring_view symbol);
