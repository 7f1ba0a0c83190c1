// The quilt measures. The matching of one kind's patches to its places is the
// assignment problem, solved exactly (Hungarian method); a kind has at most 36
// patches, so a whole quilt's bound takes well under a millisecond.
#include "tools/quilts/quilt_measures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "console/timing.h"
#include "tools/quilts/data_file_layout.h"

namespace tesselor {
namespace {

using Places = std::vector<PatchPosition>;

// Patches start at odd rows and columns, so both differences are even and half their sum counts
// patches, not cells: (1, 1) to (5, 3) gives (4 + 2) / 2 = 3.
int patchDistance(PatchPosition from, PatchPosition to) {
  return (std::abs(from.row - to.row) + std::abs(from.column - to.column)) / 2;
}

// The least total distance that brings each patch to a place of its own; there
// are at least as many places as patches.
int leastTotalDistance(const Places& patches, const Places& places) {
  const int n = static_cast<int>(patches.size());
  const int m = static_cast<int>(places.size());
  // Rows and columns count from 1 here, because index 0 is a marker: matchOf[column] == 0 means a
  // free place, and column 0 stands for the patch being added.
  std::vector<int> rowPotential(n + 1), columnPotential(m + 1), matchOf(m + 1), way(m + 1);
  for (int row = 1; row <= n; ++row) {
    matchOf[0] = row;
    int column0 = 0;
    std::vector<int> least(m + 1, INT_MAX);
    std::vector<bool> used(m + 1, false);
    // Grows a tree of cheapest alternating paths from the new patch until it reaches a free place.
    // Having at least as many places as patches guarantees that there is one.
    do {
      used[column0] = true;
      int row0 = matchOf[column0], delta = INT_MAX, column1 = 0;
      for (int column = 1; column <= m; ++column) {
        if (used[column]) continue;
        int cost = patchDistance(patches[row0 - 1], places[column - 1]) - rowPotential[row0] -
                   columnPotential[column];
        if (cost < least[column]) least[column] = cost, way[column] = column0;
        if (least[column] < delta) delta = least[column], column1 = column;
      }
      // Shifting the potentials by delta keeps the reduced costs from going negative and brings
      // the nearest unused column to zero, so it can join the tree next.
      for (int column = 0; column <= m; ++column) {
        if (used[column])
          rowPotential[matchOf[column]] += delta, columnPotential[column] -= delta;
        else
          least[column] -= delta;
      }
      column0 = column1;
    } while (matchOf[column0] != 0);
    // Walks back along the path, handing each place to the patch of the place before it. Earlier
    // patches may change places here, but none loses its match.
    do {
      int column1 = way[column0];
      matchOf[column0] = matchOf[column1];
      column0 = column1;
    } while (column0 != 0);
  }
  int total = 0;
  for (int column = 1; column <= m; ++column)
    if (matchOf[column] != 0)
      total += patchDistance(patches[matchOf[column] - 1], places[column - 1]);
  return total;
}

std::map<SpareColours, Places> placesByKind(const ColourGrid& grid,
                                            std::optional<PatchPosition> skip) {
  std::map<SpareColours, Places> kinds;
  for (int row = 1; row < kGridSize; row += 2)
    for (int column = 1; column < kGridSize; column += 2)
      if (!skip || !(*skip == PatchPosition{row, column}))
        kinds[readPatch(grid, {row, column})].push_back({row, column});
  return kinds;
}

}  // namespace

// A kind whose only patch is the spare has no entry in the board's map and adds nothing.
int mixLowerBound(const ColourGrid& quilt, const ColourGrid& board, PatchPosition open) {
  auto patches = placesByKind(board, open);
  int total = 0;
  for (const auto& [kind, places] : placesByKind(quilt, std::nullopt)) {
    auto found = patches.find(kind);
    if (found != patches.end()) total += leastTotalDistance(found->second, places);
  }
  return total;
}

int suggestedPoints(const ColourGrid& quilt) {
  constexpr int kPointsPerKind = 10;
  return std::min(kMaxPoints,
                  kPointsPerKind * static_cast<int>(placesByKind(quilt, std::nullopt).size()));
}

QuiltMeasures measureQuilt(const ColourGrid& quilt, int mixes) {
  QuiltMeasures measures;
  auto kinds = placesByKind(quilt, std::nullopt);
  measures.patchKinds = static_cast<int>(kinds.size());
  for (const auto& [kind, places] : kinds)
    if (places.size() == 1) ++measures.loneKinds;
  // One sequence runs through all the mixes. Declared inside the loop, it would deal the same mix
  // each time.
  RandomSource random;
  long long sum = 0;
  for (int mix = 0; mix < mixes; ++mix) {
    ColourGrid board;
    UsedCells used{};
    dealPatches(quilt, board, used, random);
    sum += mixLowerBound(quilt, board, {kGridSize - 1, 1});
  }
  // Dividing as double keeps the fraction for rounding: a sum of 161 over 64 mixes is 2.52, giving
  // 3. No mixes gives 0 without dividing.
  measures.lowerBoundMoves = mixes > 0 ? static_cast<int>(std::lround(double(sum) / mixes)) : 0;
  return measures;
}

}  // namespace tesselor
