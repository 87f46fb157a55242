#include "tests/support/fault_text.h"

#include "plot/canvas_error.h"

namespace {
template <class T>
bool IsA(const Exception& e) {
  return dynamic_cast<const T*>(&e) != nullptr;
}
}  // namespace

std::string FaultText(const Exception& e) {
  // The most derived classes first: each is under Exception, the faults under EExternal.
  const char* name = IsA<EConvertError>(e)  ? "EConvertError"
                     : IsA<EOverflow>(e)    ? "EOverflow"
                     : IsA<EInvalidOp>(e)   ? "EInvalidOp"
                     : IsA<EDivByZero>(e)   ? "EDivByZero"
                     : IsA<ECanvasError>(e) ? "ECanvasError"
                                            : "Exception";
  return std::string(name) + ": " + e.Message;
}
