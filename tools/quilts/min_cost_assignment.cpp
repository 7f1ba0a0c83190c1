// The Hungarian method with potentials: items join one at a time, each along the
// cheapest augmenting path of reduced costs, so the matching stays the cheapest
// for the items placed so far. O(items^2 x places), nothing for a 36-patch quilt.
#include "tools/quilts/min_cost_assignment.h"

#include <climits>
#include <stdexcept>

namespace tesselor {

int minCostAssignment(const std::vector<std::vector<int>>& cost) {
  const int items = static_cast<int>(cost.size());
  if (items == 0) return 0;
  const int places = static_cast<int>(cost.front().size());
  if (places < items) throw std::invalid_argument("more items than places");
  // 1-based: place 0 is the start of every augmenting path.
  std::vector<int> itemPotential(items + 1, 0), placePotential(places + 1, 0);
  std::vector<int> itemAt(places + 1, 0), cameFrom(places + 1, 0);
  for (int item = 1; item <= items; ++item) {
    itemAt[0] = item;
    int place = 0;
    std::vector<int> slack(places + 1, INT_MAX);
    std::vector<bool> reached(places + 1, false);
    do {
      reached[place] = true;
      const int from = itemAt[place];
      int step = INT_MAX, next = 0;
      for (int to = 1; to <= places; ++to) {
        if (reached[to]) continue;
        const int reduced = cost[from - 1][to - 1] - itemPotential[from] - placePotential[to];
        if (reduced < slack[to]) slack[to] = reduced, cameFrom[to] = place;
        if (slack[to] < step) step = slack[to], next = to;
      }
      for (int to = 0; to <= places; ++to) {
        if (reached[to]) {
          itemPotential[itemAt[to]] += step;
          placePotential[to] -= step;
        } else {
          slack[to] -= step;
        }
      }
      place = next;
    } while (itemAt[place] != 0);
    for (; place != 0; place = cameFrom[place]) itemAt[place] = itemAt[cameFrom[place]];
  }
  int total = 0;
  for (int place = 1; place <= places; ++place)
    if (itemAt[place] != 0) total += cost[itemAt[place] - 1][place - 1];
  return total;
}

}  // namespace tesselor
