#pragma once

#include <cfenv>

#if defined(__x86_64__) || defined(__i386__)
#define TALOVIR_HAS_X87 1
#else
#define TALOVIR_HAS_X87 0
#endif

// The floating-point environment every computing thread runs in: round to nearest with
// ties to even, 64-bit significands for x87 intermediates, every exception masked, no flag
// pending and (on x86) no flushing of subnormals in SSE. Faults are found by explicit
// checks, so the toolkit never sees a trap. A run sets it again before it computes: a
// library loaded into the process may have changed it since.
void SetFloatingPointEnvironment();

// Keeps the floating-point environment across a call into foreign code (the locale query).
class TSavedFpEnvironment {
 public:
  TSavedFpEnvironment();
  ~TSavedFpEnvironment();
  TSavedFpEnvironment(const TSavedFpEnvironment&) = delete;
  TSavedFpEnvironment& operator=(const TSavedFpEnvironment&) = delete;

 private:
  std::fenv_t saved_;
#if TALOVIR_HAS_X87
  unsigned short control_word_ = 0;
  unsigned mxcsr_ = 0;
#endif
};

#if TALOVIR_HAS_X87
// The x87 control word now in force (precision, rounding and exception masks).
unsigned short X87ControlWord();
void LoadX87ControlWord(unsigned short word);
// The SSE control and status register now in force.
unsigned Mxcsr();
void LoadMxcsr(unsigned word);
#endif
