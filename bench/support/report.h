#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmark::bench {

// A reference measured in the same run as a figure; unset seconds: missing.
struct Reference {
    std::string name;
    std::optional<double> seconds;
    std::string missingWhy;
};

// One measured figure: its median time and the references it is set against.
// `work` is how many units (pairs, key presses...) one timed run handles, for
// the rate column; 0 for none.
struct Figure {
    std::string name;
    double seconds = 0;
    double work = 0;
    std::string unit;
    std::vector<Reference> references;
};

// A target checked on the figures: met or missed, with what was measured.
struct Target {
    std::string what;
    std::string measured;
    bool met = false;
};

// Collects figures and targets and prints them as two tables.
class Report {
  public:
    explicit Report(std::string title) : title_(std::move(title)) {}

    void add(Figure figure) { figures_.push_back(std::move(figure)); }
    void target(std::string what, std::string measured, bool met) {
        targets_.push_back({std::move(what), std::move(measured), met});
    }
    // Prints everything; returns whether every target was met.
    bool print() const;

  private:
    std::string title_;
    std::vector<Figure> figures_;
    std::vector<Target> targets_;
};

// "12.3 ms", "850 us"...
std::string formatSeconds(double seconds);
// "712 M/s"...
std::string formatRate(double perSecond);
std::string formatRatio(double ratio);

} // namespace quillmark::bench
