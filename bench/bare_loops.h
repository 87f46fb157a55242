#pragma once

#include <array>
#include <cstdint>

#include "model/model_variables.h"

// The floor a run's cost is measured against: the arithmetic alone, written plainly.
// Both step N times (counted in 64 bits), store every update through StoreDouble (its
// overflow check) and check every plotted value against Round's range, as the run must,
// but record nothing and look for no cycle. They return the final states.

// The four recurrences stepped together in one loop, so that their chains overlap.
std::array<TPopulation, 4> BareLoop(const TCoefficients& k, const TPopulation& start,
                                    std::int32_t N);

// The same loop with the hot loop's arithmetic (TLoopArithmetic), as cheap as it gets
// without changing a bit: the x87 unit's stores round through one memory slot each and are
// reloaded from it, the software type's keep the state unpacked; the checks are made on
// the stored bits, off the chains' paths.
std::array<TPopulation, 4> BareLoopTuned(const TCoefficients& k, const TPopulation& start,
                                         std::int32_t N);

// The prey-predator recurrence alone, the longest of the four chains.
TPopulation PreyPredatorAlone(const TCoefficients& k, const TPopulation& start, std::int32_t N);

// The same chain with the stores and checks of BareLoopTuned: the floor of any run.
TPopulation PreyPredatorChain(const TCoefficients& k, const TPopulation& start, std::int32_t N);
