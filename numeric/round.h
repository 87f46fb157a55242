#pragma once

#include <cstdint>

#include "numeric/extended/extended.h"

// The integer nearest to t, ties to even. Raises EInvalidOp when the rounded value lies
// outside the signed 64-bit range.
std::int64_t Round(Extended t);
