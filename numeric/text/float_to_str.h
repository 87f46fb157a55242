#pragma once

#include <string>

#include "numeric/extended/extended.h"

// The text of a result value R/100 (R a signed 64-bit integer, the quotient formed in
// extended precision), with DefaultFormatSettings.DecimalSeparator read at each call.
// Up to 15 integer digits: the integer part and, where the hundredths are not zero, the
// separator and two digits with a final zero dropped. From 16 integer digits: 15
// significant digits (the 16th rounds half up), trailing zeros dropped, "E" and the power.
// The text depends on R alone; a value of another form is taken as the nearest R/100.
std::string FloatToStr(Extended value);
