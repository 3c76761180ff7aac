#pragma once

#include <functional>
#include <vector>

namespace quillmark::bench {

// One operation on live widgets: `prepare` runs untimed before every timed run.
struct Timed {
    std::function<void()> prepare;
    std::function<void()> run;
};

// Runs the operations by turns, one run each per round, so that a figure and
// its references meet the same load; the median time of each, in order.
std::vector<double> byTurns(int rounds, const std::vector<Timed>& operations);

} // namespace quillmark::bench
