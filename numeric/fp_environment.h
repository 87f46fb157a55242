#pragma once

#include <cfenv>

// The floating-point environment every computing thread runs in: round to nearest with
// ties to even, 64-bit significands for x87 intermediates, every exception masked and no
// flag pending. Faults are found by explicit checks, so the toolkit never sees a trap.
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
  unsigned short control_word_;
};

// The x87 control word now in force (precision, rounding and exception masks).
unsigned short X87ControlWord();
