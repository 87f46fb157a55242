#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/extended_operations.h"

// The sides of soft_extended_fuzzer, each in its own translation unit: the x87 unit
// (x87_side.cc), the software type (soft_side.cc) and the hot loop's fast step
// (fast_side.cc).
TExtendedBits X87Operate(TOperation op, const TOperands& in);
TExtendedBits SoftOperate(TOperation op, const TOperands& in);

std::vector<TStepSeen> X87TraceModel(TGenericModel model, const TCoefficients& k,
                                     const TPopulation& start, std::int64_t N);
std::vector<TStepSeen> SoftTraceModel(TGenericModel model, const TCoefficients& k,
                                      const TPopulation& start, std::int64_t N);

// The hot loop's fast step (fast_side.cc) from p: true where it vouches for the values it
// left in p, which must then be the unit's.
bool FastStep(TGenericModel model, const TCoefficients& k, TPopulation& p);
