#pragma once

#include "numeric/exceptions.h"

// The plot surface could not be had; its message is "Canvas does not allow drawing".
class ECanvasError : public Exception {
 public:
  ECanvasError() : Exception("Canvas does not allow drawing") {}
};
