// Figure: one measured row of the benchmark, with its goal, and the same figure
// for the reference game when there is one; report() prints them as a table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tesselor::bench {

struct Figure {
  std::string name;
  double value = 0;
  std::string unit;
  double goal = 0;  // value <= goal meets it
  std::string detail;
  std::optional<double> reference;  // the reference game's figure
  bool met() const { return value <= goal; }
};

// The middle value; of an even count the upper one of the two, since a move
// series alternates between two kinds of move and their mean is neither.
double median(std::vector<double> values);

// One line a figure: value, goal, met or MISSED, the reference and the ratio to
// it, then the detail. True when every goal is met.
bool report(const std::vector<Figure>& figures, const std::string& referenceName);

}  // namespace tesselor::bench
