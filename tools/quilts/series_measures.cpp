// The series measures: the game's deal replayed, the lower bound as a best
// matching per kind of patch, and the solver's solution length.
#include "tools/quilts/series_measures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "console/timing.h"
#include "solver/solver.h"
#include "tools/quilts/min_cost_assignment.h"
#include "tools/quilts/patch_rules.h"

namespace tesselor {
namespace {

using Patch = SpareColours;

// A start every 28 minutes 47.37 seconds from 00:00:05.03: fifty times of day
// spread over the whole day, none of them round.
constexpr float kFirstStart = 5.03f;
constexpr float kStartStep = 1727.37f;
constexpr PatchPosition kNewOpenPatch{11, 1};

std::vector<PatchPosition> patchPositions() {
  std::vector<PatchPosition> positions;
  for (int row = 1; row < kGridSize; row += 2)
    for (int column = 1; column < kGridSize; column += 2) positions.push_back({row, column});
  return positions;
}

int patchSteps(PatchPosition from, PatchPosition to) {
  return (std::abs(from.row - to.row) + std::abs(from.column - to.column)) / 2;
}

std::map<Patch, std::vector<PatchPosition>> placesByKind(const ColourGrid& grid) {
  std::map<Patch, std::vector<PatchPosition>> places;
  for (PatchPosition at : patchPositions()) places[readPatch(grid, at)].push_back(at);
  return places;
}

}  // namespace

std::vector<float> measuredStartClocks() {
  std::vector<float> clocks;
  for (int i = 0; i < kMeasuredPlayThroughs; ++i) clocks.push_back(kFirstStart + i * kStartStep);
  return clocks;
}

std::vector<DealtBoard> playThroughDeals(const std::vector<ColourGrid>& quilts, float clock) {
  RandomSource random;
  random.seed(clock);
  for (int draw = 0; draw < kTitleDraws; ++draw) random.nextRandom();
  std::vector<DealtBoard> deals;
  for (const ColourGrid& quilt : quilts) {
    DealtBoard dealt;
    UsedCells usedCells{};
    dealPatches(quilt, dealt.board, usedCells, random);
    dealt.open = kNewOpenPatch;
    dealt.spare = readPatch(dealt.board, dealt.open);
    clearPatch(dealt.board, dealt.open);
    deals.push_back(dealt);
  }
  return deals;
}

int lowerBoundMoves(const ColourGrid& target, const DealtBoard& dealt) {
  std::map<Patch, std::vector<PatchPosition>> patchesByKind;
  for (PatchPosition at : patchPositions())
    if (at != dealt.open) patchesByKind[readPatch(dealt.board, at)].push_back(at);
  const auto homes = placesByKind(target);
  int moves = 0;
  for (const auto& [kind, patches] : patchesByKind) {
    auto found = homes.find(kind);
    if (found == homes.end() || found->second.size() < patches.size()) return -1;
    std::vector<std::vector<int>> cost;
    for (PatchPosition from : patches) {
      std::vector<int> row;
      for (PatchPosition to : found->second) row.push_back(patchSteps(from, to));
      cost.push_back(row);
    }
    moves += minCostAssignment(cost);
  }
  return moves;
}

int sparePlaces(const ColourGrid& target, const SpareColours& spare) {
  const auto homes = placesByKind(target);
  auto found = homes.find(spare);
  return found == homes.end() ? 0 : static_cast<int>(found->second.size());
}

int fewestSparePlaces(const ColourGrid& quilt) {
  int fewest = kPatchesPerSide * kPatchesPerSide;
  for (const auto& [kind, places] : placesByKind(quilt))
    fewest = std::min(fewest, static_cast<int>(places.size()));
  return fewest;
}

Spread spreadOf(std::vector<int> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[(values.size() - 1) / 2], values.front(), values.back()};
}

std::vector<QuiltMeasures> measureSeries(const std::vector<ColourGrid>& quilts) {
  std::vector<std::vector<int>> lowerBounds(quilts.size()), solverMoves(quilts.size());
  for (float clock : measuredStartClocks()) {
    const std::vector<DealtBoard> deals = playThroughDeals(quilts, clock);
    for (std::size_t i = 0; i < quilts.size(); ++i) {
      const DealtBoard& dealt = deals[i];
      lowerBounds[i].push_back(lowerBoundMoves(quilts[i], dealt));
      auto moves =
          solveBoard(quilts[i], dealt.board, dealt.open.row, dealt.open.column, dealt.spare);
      solverMoves[i].push_back(moves ? static_cast<int>(moves->size()) : -1);
    }
  }
  std::vector<QuiltMeasures> measures;
  for (std::size_t i = 0; i < quilts.size(); ++i)
    measures.push_back({countPatchKinds(quilts[i]), fewestSparePlaces(quilts[i]),
                        spreadOf(lowerBounds[i]), spreadOf(solverMoves[i])});
  return measures;
}

}  // namespace tesselor
