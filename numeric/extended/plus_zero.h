#pragma once

// A harvest of exactly +0, known before the loop: v - (+0) is v for every v, -0 included
// (a harvest of -0 is not: -0 - (-0) is +0). Each loop arithmetic subtracts it as no work.
struct TPlusZero {};
