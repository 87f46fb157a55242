// The x87 unit's side of soft_extended_fuzzer: TX87Extended, under the control word that
// SetFloatingPointEnvironment sets (the fuzzer sets it for every input).
#include "numeric/extended/x87_extended.h"
// After the type's header: the templates find its functions.
#include "fuzz/extended_sides.h"

namespace {
struct TX87 {
  using T = TX87Extended;
  static T FromBits(TExtendedBits bits) { return X87FromBits(bits); }
  static TExtendedBits Bits(T x) { return ExtendedBits(x); }
  // A static_cast out of the range is undefined in C++; the unit gives the integer
  // indefinite, which the program's conversion (truncating store) gives too.
  static std::int64_t ToInt64(T x) {
    std::int64_t result;
    asm("fisttpll %0" : "=m"(result) : "t"(x) : "st");
    return result;
  }
};
}  // namespace

TExtendedBits X87Operate(TOperation op, const TOperands& in) {
  return Operate<TX87>(op, in);
}

std::vector<TStepSeen> X87TraceModel(TGenericModel model, const TCoefficients& k,
                                     const TPopulation& start, std::int64_t N) {
  return TraceModel<TX87>(model, k, start, N);
}
