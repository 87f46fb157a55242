#include "numeric/fp_environment.h"

namespace {
#if TALOVIR_HAS_X87
// x87 control word: all six exceptions masked, precision control 64 bits, round to nearest.
constexpr unsigned short kX87ControlWord = 0x037F;
// MXCSR: all six exceptions masked, round to nearest, no flush to zero, no denormals as zero.
constexpr unsigned kMxcsr = 0x1F80;
#endif
}  // namespace

#if TALOVIR_HAS_X87
unsigned short X87ControlWord() {
  unsigned short word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void LoadX87ControlWord(unsigned short word) {
  asm volatile("fldcw %0" : : "m"(word));
}

unsigned Mxcsr() {
  unsigned word = 0;
  asm volatile("stmxcsr %0" : "=m"(word));
  return word;
}

void LoadMxcsr(unsigned word) {
  asm volatile("ldmxcsr %0" : : "m"(word));
}
#endif

void SetFloatingPointEnvironment() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
#if TALOVIR_HAS_X87
  LoadX87ControlWord(kX87ControlWord);
  LoadMxcsr(kMxcsr);
#endif
  std::feclearexcept(FE_ALL_EXCEPT);
}

TSavedFpEnvironment::TSavedFpEnvironment() {
  std::fegetenv(&saved_);
#if TALOVIR_HAS_X87
  control_word_ = X87ControlWord();
  mxcsr_ = Mxcsr();
#endif
}

TSavedFpEnvironment::~TSavedFpEnvironment() {
  std::fesetenv(&saved_);
#if TALOVIR_HAS_X87
  LoadX87ControlWord(control_word_);
  LoadMxcsr(mxcsr_);
#endif
}
