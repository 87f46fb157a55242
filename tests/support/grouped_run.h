#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/job_groups.h"
#include "model/run_window.h"

// The run as the page takes it with a worker for each job group: started on the window;
// each group traced on a window of its own with the same field texts, as a worker's own
// core does, and its traces handed over as bytes; the groups' traces taken in `arrival`
// order until the run is decided (the groups after one that faulted are moot and never
// wait to be taken); then finished on the window.
void RunInGroupsApart(TRunWindow& window, const std::vector<std::size_t>& arrival);

// Every order in which the groups' traces can arrive.
std::vector<std::vector<std::size_t>> GroupArrivals();
