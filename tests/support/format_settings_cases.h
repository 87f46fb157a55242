#pragma once

#include "numeric/text/format_settings.h"

// The users' number formats that the text tests read and write in: a decimal mark and a
// group separator each.
inline const TFormatSettings kPointComma{U'.', U','};         // an English browser
inline const TFormatSettings kCommaNoBreakSpace{U',', 0xA0};  // a Russian one
inline const TFormatSettings kCommaPoint{U',', U'.'};         // a German one
