#pragma once

#include "numeric/extended/loop_concept.h"
#include "numeric/extended/plus_zero.h"
#include "numeric/extended/x87_extended.h"

// The x87 unit's arithmetic of the hot loop (LoopArithmetic, loop_concept.h): the unit's own
// operations, coefficients as double operands (the unit loads a double operand as fast
// as an extended one). A store rounds through the double's slot, and the value a step
// keeps is that slot (TX87Slot), read from it where it is used: stored through a double
// return value instead, it would travel through memory twice (x87 to memory to an SSE
// register and back to memory before the next x87 load), and the next step would wait for
// both trips; kept on the unit's stack from step to step, it would crowd its eight
// registers. The unit computes every step: an overflow is the caller's to find, on the
// slot's bits, off the arithmetic's path.
struct TX87Slot {
  const double* Slot = nullptr;
  [[gnu::always_inline]] operator TX87Extended() const { return *Slot; }
};

class TX87LoopArithmetic {
 public:
  using TValue = TX87Slot;
  using TResult = TX87Extended;  // what an operation gives, and Store takes
  using TCoefficient = double;
  // Its run waits on its longest chain, which one core already overlaps with the others:
  // a second core does not pay.
  static constexpr bool kBoundByInstructions = false;

  static void LoadCoefficient(double& to, double v) { to = v; }
  static void LoadCoefficient(TPlusZero&, double) {}
  [[gnu::always_inline]] static TValue Load(const double& v) { return {&v}; }
  [[gnu::always_inline]] static TValue Store(TResult value, double& slot) {
    asm("fstpl %0" : "=m"(slot) : "t"(value) : "st");
    return {&slot};
  }
  static void StartStep() {}
  static constexpr bool Good() { return true; }
};

inline TX87Extended operator-(TX87Extended x, TPlusZero) {
  return x;
}
static_assert(LoopArithmetic<TX87LoopArithmetic>);
