// The cheapest way to give each of a few items its own place: the assignment
// problem, solved exactly by the Hungarian method.
#pragma once

#include <vector>

namespace tesselor {

// cost[item][place], with no more items than places (every row the same length).
// The least total cost of sending every item to a different place; 0 for no items.
int minCostAssignment(const std::vector<std::vector<int>>& cost);

}  // namespace tesselor
