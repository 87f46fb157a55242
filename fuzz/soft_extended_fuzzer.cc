// libFuzzer target that holds the software extended type against the x87 unit on raw
// bytes: every result must have the unit's bits exactly, NaNs included.
//
// The first byte chooses the mode (even: one operation, odd: a whole run).
//   One operation: a selector, then two 80-bit encodings (8 bytes of significand and 2 of
//   sign and exponent, little-endian), each followed by a shaping byte that may put in an
//   exponent from a table of edges, set or clear the integer bit, and clear the bits a
//   double lacks; then 4 bytes of Ldexp's shift. "From double" and "from int64" read the
//   first encoding's significand bytes.
//   A whole run: a mask byte, then a, b, c, d, f, g, X1, Y1 as 8-byte doubles, each raw or,
//   where its bit in the mask is set, tamed into [-4, 4) with 53 bits; then 2 bytes of N
//   (taken modulo 4097). Each model is stepped with both types and every step compared,
//   and the hot loop's fast step is taken from every state the unit reached.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "fuzz/extended_sides.h"
#include "numeric/fp_environment.h"

namespace {

// The input, read front to back; missing bytes are zeros.
class TReader {
 public:
  TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t Bytes(int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= std::uint64_t{Byte()} << (8 * i);
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr std::uint16_t kEdgeExponents[] = {
    0,                      // zeros, subnormals, pseudo-denormals
    1,                      // the smallest normals
    0x7FFE,                 // the largest finite
    0x7FFF,                 // infinities, NaNs, pseudo-infinities and pseudo-NaNs
    kExtendedBias,          // [1, 2)
    kExtendedBias - 1,      // [1/2, 1)
    kExtendedBias + 1,      // [2, 4)
    kExtendedBias + 62,     // around 2^63, the limit of Round and of the int64 conversion
    kExtendedBias + 63,     //
    kExtendedBias + 64,     //
    kExtendedBias + 1023,   // the store's overflow threshold
    kExtendedBias + 1024,   //
    kExtendedBias - 1022,   // the smallest normal double
    kExtendedBias - 1023,   // subnormal doubles
    kExtendedBias - 1074,   // the smallest subnormal double
    kExtendedBias - 1075,   // its half, the store's last tie
    kExtendedBias - 1076,   //
    kExtendedBias + 4,      // near 25 and 100
    kExtendedBias + 6,      //
    kExtendedBias - 64,     // alignment shifts of about 64 places against [1, 2)
    kExtendedBias - 65,     //
    kExtendedBias + 16381,  // near 10^4930
    kExtendedBias - 16381,  //
    kExtendedBias - 16382,  //
};

TExtendedBits ReadEncoding(TReader& in) {
  TExtendedBits bits;
  bits.Significand = in.Bytes(8);
  bits.SignExponent = static_cast<std::uint16_t>(in.Bytes(2));
  const std::uint8_t shape = in.Byte();
  const unsigned exponent = shape & 0x1F;
  if (exponent >= 8) {
    const std::uint16_t edge = kEdgeExponents[(exponent - 8) % std::size(kEdgeExponents)];
    bits.SignExponent = static_cast<std::uint16_t>((bits.SignExponent & 0x8000) | edge);
  }
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  switch ((shape >> 5) & 3) {
    case 1:
      bits.Significand |= kIntegerBit;
      break;
    case 2:
      bits.Significand &= ~kIntegerBit;
      break;
    case 3:
      bits.Significand = kIntegerBit | (bits.Significand & 0xFF);  // near a power of two
      break;
  }
  if ((shape & 0x80) != 0) bits.Significand &= ~std::uint64_t{0x7FF};  // a double's bits
  return bits;
}

const char* const kOperationNames[] = {
    "a + b",    "a - b",          "a * b",      "a / b",       "a == b",      "a < b",
    "a <= b",   "a > b",          "a >= b",     "double(a)",   "from double", "int64(a)",
    "Floor(a)", "NearbyInt(a)",   "Fmod(a, b)", "Ldexp(a, n)", "from int64",  "-a",
    "Fabs(a)",  "CopySign(a, b)", "SignBit(a)", "IsInf(a)",    "IsNaN(a)"};
static_assert(std::size(kOperationNames) == static_cast<std::size_t>(TOperation::Count));

void PrintEncoding(const char* name, TExtendedBits bits) {
  std::fprintf(stderr, "  %s %04x:%016llx\n", name, bits.SignExponent,
               static_cast<unsigned long long>(bits.Significand));
}

void CheckOperation(TReader& in) {
  const auto op = static_cast<TOperation>(in.Byte() % static_cast<int>(TOperation::Count));
  TOperands operands;
  operands.A = ReadEncoding(in);
  operands.B = ReadEncoding(in);
  operands.Shift = static_cast<std::int32_t>(in.Bytes(4));
  const TExtendedBits hard = X87Operate(op, operands), soft = SoftOperate(op, operands);
  if (hard == soft) return;
  std::fprintf(stderr, "the software type differs from the x87 unit: %s, n = %d\n",
               kOperationNames[static_cast<int>(op)], operands.Shift);
  PrintEncoding("a   ", operands.A);
  PrintEncoding("b   ", operands.B);
  PrintEncoding("x87 ", hard);
  PrintEncoding("soft", soft);
  if (!GivesExtended(op))
    std::fprintf(stderr, "  (results that are no extended value are the low word)\n");
  std::abort();
}

double ReadDouble(TReader& in, bool tame) {
  std::uint64_t raw = in.Bytes(8);
  // A 53-bit integer scaled into [-4, 4): exact, and where the models do something.
  if (tame) return static_cast<double>(static_cast<std::int64_t>(raw) >> 11) * 0x1p-50;
  // A signalling NaN comes in quiet. The unit's result of one depends on the code: loaded
  // first (fld), it is quieted like any other operand; taken as the memory operand of an
  // fmul, it loses to the other operand's quiet NaN. Which of the two the compiler emits
  // is no property of the type, and no field text makes a NaN.
  constexpr std::uint64_t kExponent = 0x7FF0000000000000, kQuiet = std::uint64_t{1} << 51;
  if ((raw & kExponent) == kExponent && (raw & ~(kExponent | std::uint64_t{1} << 63)) != 0) {
    raw |= kQuiet;
  }
  return __builtin_bit_cast(double, raw);
}

const char* const kModelNames[] = {"unbounded growth", "limited growth",
                                   "limited growth with harvest", "prey-predator"};
static_assert(std::size(kModelNames) == kGenericModelCount, "a name for each model");

void PrintStep(const char* side, const TStepSeen& s) {
  std::fprintf(stderr,
               "  %s: 25 X %04x:%016llx, 25 Y %04x:%016llx, 100 X %04x:%016llx, "
               "100 Y %04x:%016llx, then X %016llx Y %016llx%s\n",
               side, s.PlotX.SignExponent, static_cast<unsigned long long>(s.PlotX.Significand),
               s.PlotY.SignExponent, static_cast<unsigned long long>(s.PlotY.Significand),
               s.ResultX.SignExponent, static_cast<unsigned long long>(s.ResultX.Significand),
               s.ResultY.SignExponent, static_cast<unsigned long long>(s.ResultY.Significand),
               static_cast<unsigned long long>(s.X), static_cast<unsigned long long>(s.Y),
               s.Stored ? "" : ", overflowed");
}

void CheckRun(TReader& in) {
  const std::uint8_t tame = in.Byte();
  double v[8];
  for (int i = 0; i < 8; ++i) v[i] = ReadDouble(in, ((tame >> i) & 1) != 0);
  const TCoefficients k{v[0], v[1], v[2], v[3], v[4], v[5]};
  const TPopulation start{v[6], v[7]};
  const auto N = static_cast<std::int64_t>(in.Bytes(2) % 4097);

  for (int m = 0; m < kGenericModelCount; ++m) {
    const auto model = static_cast<TGenericModel>(m);
    const std::vector<TStepSeen> hard = X87TraceModel(model, k, start, N),
                                 soft = SoftTraceModel(model, k, start, N);
    for (std::size_t step = 0; step < hard.size() || step < soft.size(); ++step) {
      if (step < hard.size() && step < soft.size() && hard[step] == soft[step]) continue;
      std::fprintf(stderr,
                   "the software type differs from the x87 unit in a run: %s, step %zu of %lld\n"
                   "  a=%a b=%a c=%a d=%a f=%a g=%a X1=%a Y1=%a\n",
                   kModelNames[m], step + 1, static_cast<long long>(N), k.A, k.B, k.C, k.D, k.F,
                   k.G, start.X, start.Y);
      if (step < hard.size()) PrintStep("x87 ", hard[step]);
      if (step < soft.size()) PrintStep("soft", soft[step]);
      std::abort();
    }
    // The fast step in lockstep with the unit, from each state the unit reached: where it
    // vouches for a step, the unit's bits.
    for (std::size_t step = 0; step + 1 < hard.size() || (step < hard.size() && !hard[step].Stored);
         ++step) {
      TPopulation p = step == 0 ? start
                                : TPopulation{__builtin_bit_cast(double, hard[step - 1].X),
                                              __builtin_bit_cast(double, hard[step - 1].Y)};
      if (!FastStep(model, k, p)) continue;
      const auto bits = [](double d) { return __builtin_bit_cast(std::uint64_t, d); };
      if (hard[step].Stored && bits(p.X) == hard[step].X && bits(p.Y) == hard[step].Y) continue;
      std::fprintf(stderr,
                   "the fast step differs from the x87 unit: %s, step %zu\n"
                   "  a=%a b=%a c=%a d=%a f=%a g=%a X1=%a Y1=%a\n  fast X %a Y %a\n",
                   kModelNames[m], step + 1, k.A, k.B, k.C, k.D, k.F, k.G, start.X, start.Y, p.X,
                   p.Y);
      PrintStep("x87 ", hard[step]);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetFloatingPointEnvironment();  // x87 control word 0x037F: 64-bit precision, to nearest
  TReader in(data, size);
  if (in.Byte() % 2 == 0) {
    CheckOperation(in);
  } else {
    CheckRun(in);
  }
  return 0;
}
