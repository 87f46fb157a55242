#pragma once

#include <cstdint>

// The coefficients of one run, each stored through StoreDouble as it is read.
struct TCoefficients {
  double A = 0, B = 0, C = 0, D = 0, F = 0, G = 0;
};

// The state a curve steps: X the prey (or single population), Y the predators.
struct TPopulation {
  double X = 0, Y = 0;
};
