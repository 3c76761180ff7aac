#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace quillmark::bench {

// The median of a set of times, in seconds.
inline double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

// Runs `setup` (not timed) then `run` (timed) `repeats` times; the median of
// the timed parts, in seconds.
template <class Setup, class Run> double medianTime(int repeats, Setup&& setup, Run&& run) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(repeats));
    for (int r = 0; r < repeats; ++r) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(stop - start).count());
    }
    return median(std::move(times));
}

template <class Run> double medianTime(int repeats, Run&& run) {
    return medianTime(
        repeats, [] {}, run);
}

// Times of one figure gathered over several rounds, so that a figure and its
// references, measured by turns, meet the same load on the machine.
class Samples {
  public:
    template <class Run> void time(Run&& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto stop = std::chrono::steady_clock::now();
        seconds_.push_back(std::chrono::duration<double>(stop - start).count());
    }
    void add(double seconds) { seconds_.push_back(seconds); }
    bool empty() const { return seconds_.empty(); }
    double median() const { return bench::median(seconds_); }

  private:
    std::vector<double> seconds_;
};

// Writes over a buffer twice the size of the last-level cache of any machine
// this runs on (64 MiB), so that the next timed run starts with cold caches.
void evictCaches();

// Keeps a result alive so the compiler cannot drop the work that made it.
void keep(std::size_t value);

} // namespace quillmark::bench
