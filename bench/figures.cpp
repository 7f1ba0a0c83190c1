// Printing the benchmark's figures beside their goals and the reference game.
#include "bench/figures.h"

#include <algorithm>
#include <cstdio>

namespace tesselor::bench {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  // The vector is the caller's copy, so sorting it leaves the caller's series in its order. With
  // four values the index below is 2, the third smallest.
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool report(const std::vector<Figure>& figures, const std::string& referenceName) {
  std::printf("%-46s %10s %-6s %12s %-6s  %10s %7s\n", "figure", "TESSELOR", "", "goal", "",
              referenceName.c_str(), "ratio");
  bool all = true;
  for (const Figure& f : figures) {
    std::string reference = "-", ratio = "-";
    if (f.reference) {
      char text[32];
      std::snprintf(text, sizeof text, "%.3f", *f.reference);
      reference = text;
      // A reference of zero is still printed, but its ratio stays "-", since dividing by it gives
      // no usable number.
      if (*f.reference > 0) {
        std::snprintf(text, sizeof text, "%.2fx", f.value / *f.reference);
        ratio = text;
      }
    }
    std::printf("%-46s %10.3f %-6s    <= %-7g %-6s  %10s %7s  (%s)\n", f.name.c_str(), f.value,
                f.unit.c_str(), f.goal, f.met() ? "met" : "MISSED", reference.c_str(),
                ratio.c_str(), f.detail.c_str());
    // Taken after the row is printed, so a missed goal never cuts the table short. An empty list
    // counts as met.
    all = all && f.met();
  }
  return all;
}

}  // namespace tesselor::bench
