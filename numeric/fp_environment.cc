#include "numeric/fp_environment.h"

namespace {
// x87 control word: all six exceptions masked, precision control 64 bits, round to nearest.
constexpr unsigned short kX87ControlWord = 0x037F;

void LoadX87ControlWord(unsigned short word) {
  asm volatile("fldcw %0" : : "m"(word));
}
}  // namespace

unsigned short X87ControlWord() {
  unsigned short word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetFloatingPointEnvironment() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  LoadX87ControlWord(kX87ControlWord);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TSavedFpEnvironment::TSavedFpEnvironment() : control_word_(X87ControlWord()) {
  std::fegetenv(&saved_);
}

TSavedFpEnvironment::~TSavedFpEnvironment() {
  std::fesetenv(&saved_);
  LoadX87ControlWord(control_word_);
}
