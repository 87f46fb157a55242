// The software extended type against the x87 unit, bit for bit: every operation on a table
// of edges (taken pairwise) and on random encodings of every class.
#include "numeric/extended/soft_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numeric/fp_environment.h"
#include "tests/support/extended_testing.h"

#if TALOVIR_HAS_X87
#include <cmath>

#include "numeric/extended/x87_extended.h"

namespace {

using THard = TX87Extended;

// Both types on one pair of encodings; each operation's result as 80 bits (or, for the
// results that are doubles, integers and truth values, as their bits in the significand).
struct TOperation {
  const char* Name;
  std::function<TExtendedBits(THard, THard)> Hardware;
  std::function<TExtendedBits(TSoftExtended, TSoftExtended)> Software;
  // The C library computes it, not the unit: what comes out of a NaN or an encoding the unit
  // refuses is the library's (glibc quiets a signalling NaN, mingw-w64's ldexpl passes it
  // and a pseudo-infinity on), so such a result need only be unordered too.
  bool ByTheLibrary = false;
};

// A NaN, or an encoding the unit refuses (an exponent with no integer bit): what compares
// unordered.
bool IsUnorderedEncoding(TExtendedBits bits) {
  const int exponent = bits.SignExponent & 0x7FFF;
  return (exponent == 0x7FFF && (bits.Significand << 1) != 0) ||
         (exponent != 0 && (bits.Significand >> 63) == 0);
}

TExtendedBits OfDouble(double d) {
  return {0, __builtin_bit_cast(std::uint64_t, d)};
}
TExtendedBits OfInteger(std::int64_t i) {
  return {0, static_cast<std::uint64_t>(i)};
}

// The hardware's truncation without C++'s undefined cases: the x87 "integer indefinite"
// for a value outside the range.
std::int64_t HardwareTruncate(THard x) {
  long long out = 0;
  asm("fisttpll %0" : "=m"(out) : "t"(x) : "st");
  return out;
}

template <class T>
std::uint64_t Comparisons(T a, T b) {
  return (a == b ? 1u : 0u) | (a < b ? 2u : 0u) | (a <= b ? 4u : 0u) | (a > b ? 8u : 0u) |
         (a >= b ? 16u : 0u) | (a != b ? 32u : 0u);
}

const std::vector<TOperation>& Operations() {
  static const std::vector<TOperation> operations = {
      {"+", [](THard a, THard b) { return ExtendedBits(a + b); },
       [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a + b); }},
      {"-", [](THard a, THard b) { return ExtendedBits(a - b); },
       [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a - b); }},
      {"*", [](THard a, THard b) { return ExtendedBits(a * b); },
       [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a * b); }},
      {"/", [](THard a, THard b) { return ExtendedBits(a / b); },
       [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(a / b); }},
      {"compare",
       [](THard a, THard b) {
         return TExtendedBits{0, Comparisons(a, b)};
       },
       [](TSoftExtended a, TSoftExtended b) {
         return TExtendedBits{0, Comparisons(a, b)};
       }},
      {"fmod", [](THard a, THard b) { return ExtendedBits(std::fmod(a, b)); },
       [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(Fmod(a, b)); }, true},
      {"copysign", [](THard a, THard b) { return ExtendedBits(std::copysign(a, b)); },
       [](TSoftExtended a, TSoftExtended b) { return ExtendedBits(CopySign(a, b)); }},
      {"negate", [](THard a, THard) { return ExtendedBits(-a); },
       [](TSoftExtended a, TSoftExtended) { return ExtendedBits(-a); }},
      {"fabs", [](THard a, THard) { return ExtendedBits(std::fabs(a)); },
       [](TSoftExtended a, TSoftExtended) { return ExtendedBits(Fabs(a)); }},
      {"isinf isnan signbit",
       [](THard a, THard) {
         return TExtendedBits{0, (std::isinf(a) ? 1u : 0u) | (std::isnan(a) ? 2u : 0u) |
                                     (std::signbit(a) ? 4u : 0u)};
       },
       [](TSoftExtended a, TSoftExtended) {
         return TExtendedBits{0,
                              (IsInf(a) ? 1u : 0u) | (IsNaN(a) ? 2u : 0u) | (SignBit(a) ? 4u : 0u)};
       }},
      {"floor", [](THard a, THard) { return ExtendedBits(std::floor(a)); },
       [](TSoftExtended a, TSoftExtended) { return ExtendedBits(Floor(a)); }, true},
      {"nearbyint", [](THard a, THard) { return ExtendedBits(std::nearbyint(a)); },
       [](TSoftExtended a, TSoftExtended) { return ExtendedBits(NearbyInt(a)); }, true},
      {"store to double", [](THard a, THard) { return OfDouble(static_cast<double>(a)); },
       [](TSoftExtended a, TSoftExtended) { return OfDouble(static_cast<double>(a)); }},
      {"to int64", [](THard a, THard) { return OfInteger(HardwareTruncate(a)); },
       [](TSoftExtended a, TSoftExtended) { return OfInteger(static_cast<std::int64_t>(a)); }},
      // The second operand's low bits give the power, over both ends of the range.
      {"ldexp",
       [](THard a, THard b) {
         return ExtendedBits(
             std::ldexp(a, static_cast<int>(ExtendedBits(b).Significand % 70000) - 35000));
       },
       [](TSoftExtended a, TSoftExtended b) {
         return ExtendedBits(Ldexp(a, static_cast<int>(b.Significand % 70000) - 35000));
       },
       true},
  };
  return operations;
}

// The second operand's significand read as a double and as an integer: loads that every
// double and every int64 take.
const std::vector<TOperation>& Loads() {
  static const std::vector<TOperation> loads = {
      {"from double",
       [](THard, THard b) {
         volatile double d = __builtin_bit_cast(double, ExtendedBits(b).Significand);
         return ExtendedBits(THard{d});
       },
       [](TSoftExtended, TSoftExtended b) {
         return ExtendedBits(TSoftExtended{__builtin_bit_cast(double, b.Significand)});
       }},
      {"from int64",
       [](THard, THard b) {
         volatile auto i = static_cast<std::int64_t>(ExtendedBits(b).Significand);
         return ExtendedBits(THard(i));
       },
       [](TSoftExtended, TSoftExtended b) {
         return ExtendedBits(TSoftExtended{static_cast<std::int64_t>(b.Significand)});
       }},
  };
  return loads;
}

class SoftExtendedTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }

  // Every operation on (a, b): the same bits from both, or a failure naming the inputs.
  static void ExpectAgree(TExtendedBits a, TExtendedBits b, const std::vector<TOperation>& ops) {
    // Through volatile, so that the compiler folds nothing the unit should compute.
    volatile THard hard_a = X87FromBits(a), hard_b = X87FromBits(b);
    for (const TOperation& op : ops) {
      const TExtendedBits hardware = op.Hardware(hard_a, hard_b);
      const TExtendedBits software = op.Software(SoftFromBits(a), SoftFromBits(b));
      if (hardware == software) continue;
      if (op.ByTheLibrary && IsUnorderedEncoding(hardware) && IsUnorderedEncoding(software)) {
        continue;
      }
      using ::testing::PrintToString;
      ADD_FAILURE() << op.Name << " of " << PrintToString(a) << " and " << PrintToString(b)
                    << ": x87 " << PrintToString(hardware) << ", software "
                    << PrintToString(software);
    }
  }
};

constexpr std::uint64_t kI = kSignificandIntegerBit;  // short, for the tables
constexpr std::uint16_t kOne = kExtendedBias;         // the exponent of 1

// The edges, with their negatives added below.
const std::vector<TExtendedBits>& Edges() {
  static const std::vector<TExtendedBits> edges = [] {
    std::vector<TExtendedBits> e = {
        {0, 0},       // zero
        {0, 1},       // the smallest subnormal
        {0, kI - 1},  // the largest subnormal
        {0, kI},      // a pseudo-denormal: worth the smallest normal
        {1, kI},      // the smallest normal
        {1, ~std::uint64_t{0}},
        {kOne, kI},                 // 1
        {kOne, kI | 1},             // 1 + 2^-63
        {kOne, ~std::uint64_t{0}},  // 2 - 2^-63
        {kOne - 1, kI},             // 1/2
        {kOne + 1, kI | kI >> 1},   // 3
        {kOne + 1, kI},             // 2
        {kOne - 64, kI},            // 2^-64: 1 + it is a tie at bit 64
        {kOne - 64, kI | kI >> 1},  // 3 * 2^-65: above the tie
        {kOne - 63, kI | 1},        // shifts of 63 to 66 places with a sticky bit
        {kOne - 64, kI | 1},
        {kOne - 65, kI | 1},
        {kOne - 66, kI | 1},
        {kOne - 65, ~std::uint64_t{0}},
        {kOne - 53, kI},  // 2^-53: 1 + it is a tie of the store
        {kOne - 53, kI | 1},
        {kOne - 52, kI | kI >> 1},          // 3 * 2^-53
        {kOne + 1023, 0xFFFFFFFFFFFFF800},  // the largest double
        {kOne + 1023, 0xFFFFFFFFFFFFFC00},  // the store's overflow threshold
        {kOne + 1023, 0xFFFFFFFFFFFFFBFF},  // just below it
        {kOne + 1023, 0xFFFFFFFFFFFFFC01},  // just above it
        {kOne + 1024, kI},                  // 2^1024
        {kOne - 1022, kI},                  // the smallest normal double
        {kOne - 1023, 0xFFFFFFFFFFFFF000},  // just below it
        {kOne - 1074, kI},                  // the smallest subnormal double
        {kOne - 1075, kI},                  // the tie between it and zero
        {kOne - 1074, kI | kI >> 1},        // 3 * 2^-1075, a tie to 2^-1073
        {kOne - 1075, kI | 1},              // just above the tie
        {kOne - 1076, kI},
        {kOne + 62, kI},  // 2^63 and its neighbours: the int64 range
        {kOne + 63, kI},
        {kOne + 62, ~std::uint64_t{0}},
        {kOne + 16381, 0xD6E2EF5C1A8F3B4A},  // about 10^4930
        {kOne - 16378, 0x9B5F1E8C39C5A2E1},  // about 10^-4930
        {0x7FFE, ~std::uint64_t{0}},         // the largest extended
        {0x7FFF, kI},                        // infinity
        {0x7FFF, kI | kI >> 1},              // the quiet NaN of the class
        {0x7FFF, kI | 1},                    // a signalling NaN
        {0x7FFF, ~std::uint64_t{0}},
        {0xFFFF, kI | kI >> 1},             // the default NaN, "real indefinite"
        {kOne, kI >> 1},                    // an unnormal
        {0x7FFF, 0},                        // a pseudo-infinity
        {0x4000 + 10, 0xA000000000000000},  // 5 * 2^10: a value the program forms
        {kOne + 6, 0xC800000000000000},     // 100
        {kOne + 4, 0xC800000000000000},     // 25
    };
    const std::size_t count = e.size();
    for (std::size_t i = 0; i < count; ++i) {
      e.push_back({static_cast<std::uint16_t>(e[i].SignExponent ^ 0x8000), e[i].Significand});
    }
    return e;
  }();
  return edges;
}

TEST_F(SoftExtendedTest, EveryOperationAgreesOnEveryPairOfEdges) {
  for (const TExtendedBits a : Edges()) {
    for (const TExtendedBits b : Edges()) ExpectAgree(a, b, Operations());
  }
}

TEST_F(SoftExtendedTest, ProductsSumsAndQuotientsNearTiesAgree) {
  // Operands that carry a double's 53 bits, as the run's do, whose exact results land on or
  // next to a tie of the 64-bit rounding.
  std::mt19937_64 random(14);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t a = (random() | kI) & ~std::uint64_t{0x7FF};
    const std::uint64_t b = (random() | kI) >> (random() % 12) << (random() % 12) | kI;
    const auto e = static_cast<std::uint16_t>(kOne - 70 + random() % 140);
    const auto f = static_cast<std::uint16_t>(e - random() % 68);
    ExpectAgree({e, a}, {f, b}, Operations());
    ExpectAgree({e, a}, {static_cast<std::uint16_t>(f | 0x8000), b}, Operations());
  }
}

// Random encodings of every class, from zeros to unsupported ones.
TExtendedBits RandomEncoding(std::mt19937_64& random) {
  const std::uint64_t r = random();
  const auto sign = static_cast<std::uint16_t>((r & 1) != 0 ? 0x8000 : 0);
  std::uint64_t s = random();
  std::uint16_t e = 0;
  switch ((r >> 1) % 10) {
    case 0:
      s = 0;
      break;  // zero
    case 1:
      s = (s & ~kI) >> (random() % 64);
      break;  // subnormal
    case 2:
      e = 0x7FFF;
      s = kI;
      break;  // infinity
    case 3:
      e = 0x7FFF;
      s |= kI;
      break;  // NaN
    case 4:
      e = static_cast<std::uint16_t>(1 + random() % 80);
      s |= kI;
      break;  // tiny
    case 5:
      e = static_cast<std::uint16_t>(0x7FFE - random() % 80);
      s |= kI;
      break;  // huge
    case 6:   // doubles
      e = static_cast<std::uint16_t>(kOne - 1100 + random() % 2200);
      s = (s | kI) & ~std::uint64_t{0x7FF};
      break;
    case 7:
      e = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
      s &= ~kI;
      break;  // unnormal
    default:
      e = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
      s |= kI;
      break;
  }
  return {static_cast<std::uint16_t>(sign | e), s};
}

TEST_F(SoftExtendedTest, RandomEncodingsOfEveryClassAgree) {
  std::mt19937_64 random(80);
  for (int i = 0; i < 40000; ++i) {
    const TExtendedBits a = RandomEncoding(random);
    TExtendedBits b = RandomEncoding(random);
    if (i % 2 == 0 && (b.SignExponent & 0x7FFF) != 0x7FFF) {  // close exponents: cancellation
      const int a_exponent = a.SignExponent & 0x7FFF;
      const int offset = static_cast<int>(random() % 70);
      const int exponent = a_exponent > offset ? a_exponent - offset : 0;
      b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | exponent);
    }
    ExpectAgree(a, b, Operations());
    ExpectAgree(a, {0, random() >> (random() % 64)}, Loads());
  }
}

TEST_F(SoftExtendedTest, EveryDoubleClassAndIntegerLoadsAlike) {
  const std::uint64_t patterns[] = {
      0,
      1,
      0x000FFFFFFFFFFFFF,
      0x0010000000000000,
      0x3FF0000000000000,
      0x7FEFFFFFFFFFFFFF,
      0x7FF0000000000000,
      0x7FF0000000000001,  // a signalling NaN: loaded quieted
      0x7FF8000000000000,
      0x7FFFFFFFFFFFFFFF,
      0x8000000000000000,
      0xFFF0000000000000,
      0x8000000000000001,
      0xFFFFFFFFFFFFFFFF,
  };
  for (const std::uint64_t p : patterns) ExpectAgree({}, {0, p}, Loads());
}

}  // namespace
#else
// Said, not silent: a build with no x87 unit (aarch64, WebAssembly) has nothing to compare
// with here; the exact model holds the software type there (soft_extended_exact_test.cc).
TEST(SoftExtendedTest, AgreesWithTheX87Unit) {
  GTEST_SKIP() << "no x87 unit on this machine to compare the software type with";
}
#endif  // TALOVIR_HAS_X87
