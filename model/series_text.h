#pragma once

#include <string>
#include <string_view>

#include "model/series_fault.h"

// The texts of the lesson series' CSV files: numbers as the fewest digits that read back as
// the same value, with "." as the decimal mark whatever the locale, and "E" with the power
// from 10^15 on and below 10^-6 (as the page's table of values writes them). Finite values
// only.
std::string ShortestText(double v);
// The same for a binary32 value: the fewest digits that read back as the same float.
std::string ShortestText(float v);

// A CSV field: quoted where it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

// The fault's class and message, "EOverflow: Floating point overflow".
std::string FaultText(const std::exception_ptr& fault);

// The last line of a series' CSV that a fault ended: "fault", the key fields of the row
// it ended (the step, or the model or parameter and the step), where it arose (point,
// update or result) and the fault's text; each line ends with CRLF.
std::string FaultLine(std::string_view keys, const TSeriesFault& fault);
