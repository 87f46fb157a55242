#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numeric/text/format_settings.h"

// The characters that TextToFloat reads a number from under `settings`: blanks and control
// characters trimmed, its decimal separator as "."; nothing where the separators' rules or
// the length refuse the text. Whether they form a number is ReadDecimalSyntax's to say.
std::optional<std::u32string> DecimalChars(std::string_view text, const TFormatSettings& settings);

// A text that is a number under `from`, written for `to`: its decimal separator replaced by
// to's, nothing else changed, so that it reads as the same number under `to`. Nothing where
// the text is no number under `from`, or where the new text would not read the same.
std::optional<std::string> RewriteDecimalText(std::string_view text, const TFormatSettings& from,
                                              const TFormatSettings& to);
