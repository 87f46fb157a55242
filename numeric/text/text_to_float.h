#pragma once

#include <string_view>

#include "numeric/extended/extended.h"
#include "numeric/text/format_settings.h"

// Converts a decimal text under the given separators: true with the value set when the
// text is accepted, false when it is refused. Raises nothing but EOverflow, for a value
// beyond the extended range.
bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);

// TextToFloat under DefaultFormatSettings; a refused text raises EConvertError with
// "\"<text>\" is an invalid float".
Extended StrToFloat(std::string_view text);
