#include "tests/support/fp_environment_testing.h"

#include <cfenv>
#include <cstdio>

#include "numeric/fp_environment.h"

namespace {
// MXCSR's six sticky exception flags, set by any inexact SSE operation.
constexpr unsigned kMxcsrFlags = 0x3F;

std::string RoundingText(int rounding) {
  switch (rounding) {
#ifdef FE_TONEAREST
    case FE_TONEAREST:
      return "to nearest";
#endif
#ifdef FE_UPWARD
    case FE_UPWARD:
      return "upward";
#endif
#ifdef FE_DOWNWARD
    case FE_DOWNWARD:
      return "downward";
#endif
#ifdef FE_TOWARDZERO
    case FE_TOWARDZERO:
      return "toward zero";
#endif
    default:
      return "rounding " + std::to_string(rounding);
  }
}

std::string Text([[maybe_unused]] unsigned x87, [[maybe_unused]] unsigned mxcsr, int rounding) {
#if TALOVIR_HAS_X87
  char text[48];
  std::snprintf(text, sizeof text, "x87 0x%04x, MXCSR 0x%04x, ", x87, mxcsr & ~kMxcsrFlags);
  return text + RoundingText(rounding);
#else
  return RoundingText(rounding);
#endif
}
}  // namespace

std::string FloatingPointEnvironmentText() {
#if TALOVIR_HAS_X87
  return Text(X87ControlWord(), Mxcsr(), std::fegetround());
#else
  return Text(0, 0, std::fegetround());
#endif
}

std::string RunEnvironmentText() {
  // x87: exceptions masked (0x3F), bit 6 set as the unit keeps it, precision control 11
  // (64 bits), rounding 00 (nearest). MXCSR: exceptions masked (0x1F80), rounding 00, no
  // flush to zero (bit 15), no denormals as zero (bit 6).
  return Text(0x037F, 0x1F80, FE_TONEAREST);
}

void DisturbFloatingPointEnvironment() {
#ifdef FE_UPWARD
  std::fesetround(FE_UPWARD);
#endif
#if TALOVIR_HAS_X87
  // After fesetround, which sets the rounding of both units.
  LoadX87ControlWord(0x0A7F);  // precision control 10 (53 bits), rounding 10 (upward)
  LoadMxcsr(0xFFC0);           // rounding 11 (toward zero), flush to zero, denormals as zero
#endif
}
