#pragma once

#include <string>

// The floating-point environment as tests see it, as one text: the x87 control word and
// MXCSR's controls where the machine has them, and the rounding direction everywhere, e.g.
// "x87 0x037f, MXCSR 0x1f80, to nearest". MXCSR's sticky exception flags are left out.
std::string FloatingPointEnvironmentText();

// The text of the environment that SetFloatingPointEnvironment establishes, from the
// machines' manuals: every exception masked, 64-bit x87 precision, to nearest, no flushing.
std::string RunEnvironmentText();

// Leaves the environment as a foreign library might (a hook, a driver): rounding upward,
// and on x86 the x87 unit at 53-bit precision rounding upward, SSE rounding toward zero
// with subnormal results flushed and subnormal operands read as zero.
void DisturbFloatingPointEnvironment();
