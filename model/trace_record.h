#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "model/curve_trace.h"

// Traces as bytes and back, to hand them from one instance of the core to another: the
// page's workers each hold their own and share no memory. A fault travels as its class and
// message and is raised again as an object of the same class with the same message.
std::vector<std::uint8_t> EncodeTraces(const std::vector<TCurveTrace>& traces);

// Raises std::invalid_argument where the bytes are not a record of EncodeTraces.
std::vector<TCurveTrace> DecodeTraces(std::span<const std::uint8_t> bytes);

// The class of a curve's fault by the program's own name ("EOverflow", "EInvalidOp"), as a
// record carries it; a fault of no class of the program's is an "Exception".
std::string FaultClassName(const std::exception_ptr& fault);
