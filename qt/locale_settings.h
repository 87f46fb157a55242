#pragma once

#include "numeric/text/format_settings.h"

// The user's decimal and digit-grouping symbols, from the toolkit's system locale
// (LC_ALL, LC_NUMERIC, LANG here; the regional settings on Windows): the first character
// of each, or a separator that matches nothing where a symbol is empty. The
// floating-point environment is kept across the query.
TFormatSettings ReadLocaleFormatSettings();
