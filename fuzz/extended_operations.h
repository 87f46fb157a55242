#pragma once

#include <cstdint>
#include <vector>

#include "model/model_variables.h"
#include "numeric/extended/extended_bits.h"
#include "tests/support/generic_step.h"

// What soft_extended_fuzzer holds the two extended types to, written once for either. A
// side is one translation unit that includes one type's header and then this one: the two
// types' headers cannot share a translation unit, and a template instantiated in each
// needs the type's functions declared before it.
//
// Its Traits give the type T, its building from bits (FromBits), its bits (Bits) and its
// truncating conversion to int64 (ToInt64).

enum class TOperation {
  Add,
  Subtract,
  Multiply,
  Divide,
  Equal,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  ToDouble,
  FromDouble,
  ToInt64,
  Floor,
  NearbyInt,
  Fmod,
  Ldexp,
  FromInt64,
  Negate,
  Fabs,
  CopySign,
  SignBit,
  IsInf,
  IsNaN,
  Count
};

// Results that are no extended value (a truth, a double's bits, an integer) come in
// Significand, with SignExponent 0.
inline bool GivesExtended(TOperation op) {
  switch (op) {
    case TOperation::Equal:
    case TOperation::Less:
    case TOperation::LessEqual:
    case TOperation::Greater:
    case TOperation::GreaterEqual:
    case TOperation::ToDouble:
    case TOperation::ToInt64:
    case TOperation::SignBit:
    case TOperation::IsInf:
    case TOperation::IsNaN:
      return false;
    default:
      return true;
  }
}

struct TOperands {
  TExtendedBits A, B;      // "from double" and "from int64" read A.Significand
  std::int32_t Shift = 0;  // Ldexp's
};

template <class Traits>
TExtendedBits Operate(TOperation op, const TOperands& in) {
  using T = typename Traits::T;
  const T a = Traits::FromBits(in.A), b = Traits::FromBits(in.B);
  const auto word = [](std::uint64_t v) { return TExtendedBits{0, v}; };
  switch (op) {
    case TOperation::Add:
      return Traits::Bits(a + b);
    case TOperation::Subtract:
      return Traits::Bits(a - b);
    case TOperation::Multiply:
      return Traits::Bits(a * b);
    case TOperation::Divide:
      return Traits::Bits(a / b);
    case TOperation::Equal:
      return word(a == b);
    case TOperation::Less:
      return word(a < b);
    case TOperation::LessEqual:
      return word(a <= b);
    case TOperation::Greater:
      return word(a > b);
    case TOperation::GreaterEqual:
      return word(a >= b);
    case TOperation::ToDouble:
      return word(__builtin_bit_cast(std::uint64_t, static_cast<double>(a)));
    case TOperation::FromDouble:
      return Traits::Bits(T{__builtin_bit_cast(double, in.A.Significand)});
    case TOperation::ToInt64:
      return word(static_cast<std::uint64_t>(Traits::ToInt64(a)));
    case TOperation::Floor:
      return Traits::Bits(Floor(a));
    case TOperation::NearbyInt:
      return Traits::Bits(NearbyInt(a));
    case TOperation::Fmod:
      return Traits::Bits(Fmod(a, b));
    case TOperation::Ldexp:
      return Traits::Bits(Ldexp(a, in.Shift));
    case TOperation::FromInt64:
      return Traits::Bits(static_cast<T>(static_cast<std::int64_t>(in.A.Significand)));
    case TOperation::Negate:
      return Traits::Bits(-a);
    case TOperation::Fabs:
      return Traits::Bits(Fabs(a));
    case TOperation::CopySign:
      return Traits::Bits(CopySign(a, b));
    case TOperation::SignBit:
      return word(SignBit(a));
    case TOperation::IsInf:
      return word(IsInf(a));
    case TOperation::IsNaN:
      return word(IsNaN(a));
    case TOperation::Count:
      break;
  }
  return {};
}

// One step of a model as the fuzzer compares it: the products Round would take of the
// values before the step (25 v for the point, 100 v for a result), then the stored values
// and the store's verdict.
struct TStepSeen {
  TExtendedBits PlotX, PlotY, ResultX, ResultY;
  std::uint64_t X = 0, Y = 0;
  bool Stored = true;

  friend bool operator==(const TStepSeen&, const TStepSeen&) = default;
};

// A model stepped N times from the start, ending at its first faulted store; the last
// entry holds the products of the final value (and repeats its store).
template <class Traits>
std::vector<TStepSeen> TraceModel(TGenericModel model, const TCoefficients& k, TPopulation p,
                                  std::int64_t N) {
  using T = typename Traits::T;
  std::vector<TStepSeen> trace;
  const auto bits = [](double v) { return __builtin_bit_cast(std::uint64_t, v); };
  for (std::int64_t I = 0; I <= N; ++I) {
    TStepSeen seen{Traits::Bits(PlotProduct<T>(p.X)), Traits::Bits(PlotProduct<T>(p.Y)),
                   Traits::Bits(ResultProduct<T>(p.X)), Traits::Bits(ResultProduct<T>(p.Y))};
    if (I < N) seen.Stored = GenericStep<T>(model, k, p);
    seen.X = bits(p.X);
    seen.Y = bits(p.Y);
    trace.push_back(seen);
    if (!seen.Stored) break;
  }
  return trace;
}
