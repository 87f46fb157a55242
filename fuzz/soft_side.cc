// The software type's side of soft_extended_fuzzer.
#include "numeric/extended/soft_extended.h"
// After the type's header: the templates find its functions.
#include "fuzz/extended_sides.h"

namespace {
struct TSoft {
  using T = TSoftExtended;
  static T FromBits(TExtendedBits bits) { return SoftFromBits(bits); }
  static TExtendedBits Bits(T x) { return ExtendedBits(x); }
  static std::int64_t ToInt64(T x) { return static_cast<std::int64_t>(x); }
};
}  // namespace

TExtendedBits SoftOperate(TOperation op, const TOperands& in) {
  return Operate<TSoft>(op, in);
}

std::vector<TStepSeen> SoftTraceModel(TGenericModel model, const TCoefficients& k,
                                      const TPopulation& start, std::int64_t N) {
  return TraceModel<TSoft>(model, k, start, N);
}
