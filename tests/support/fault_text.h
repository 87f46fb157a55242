#pragma once

#include <string>

#include "numeric/exceptions.h"

// A fault as the tests compare it: "<class>: <message>", the class by the program's own
// name (EOverflow, EConvertError...), which typeid's differ from between compilers.
std::string FaultText(const Exception& e);
