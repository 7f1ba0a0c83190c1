// The series measures: the game's deal replayed, the lower bound as a best
// matching per kind of patch, and the solver's solution length.
#include "tools/quilts/series_measures.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <system_error>
#include <thread>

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
// The last start, 5.03 + 49 * 1727.37, is about 84646 seconds, still inside a day of 86400.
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

// Runs work(0) to work(count - 1), as many at once as there are cores (one at a
// time where no thread can start).
void forEachOnAllCores(std::size_t count, const std::function<void(std::size_t)>& work) {
  // The shared counter hands each index to exactly one worker, in no fixed order across threads,
  // so work must not depend on another index being done.
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next++) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  // hardware_concurrency may return 0 when the number is unknown; the max keeps at least one.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  try {
    while (helpers.size() + 1 < std::min(cores, count)) helpers.emplace_back(worker);
  } catch (const std::system_error&) {
  }
  // The calling thread works too, hence the + 1 above. If no helper could start, it does
  // everything itself.
  worker();
  // The helpers use next and work by reference, so they must end before this function returns.
  for (std::thread& helper : helpers) helper.join();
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

// All the quilts draw from one sequence, so a quilt's deal depends on those dealt before it:
// leaving one out or reordering them changes the later boards.
std::vector<DealtBoard> playThroughDeals(const std::vector<ColourGrid>& quilts, float clock) {
  RandomSource random;
  random.seed(clock);
  // The values are thrown away; drawing them brings the sequence to where the first deal begins.
  for (int draw = 0; draw < kTitleDraws; ++draw) random.nextRandom();
  std::vector<DealtBoard> deals;
  for (const ColourGrid& quilt : quilts) {
    DealtBoard dealt;
    UsedCells usedCells{};
    dealPatches(quilt, dealt.board, usedCells, random);
    dealt.open = kNewOpenPatch;
    // The spare has to be read before clearPatch empties its place.
    dealt.spare = readPatch(dealt.board, dealt.open);
    clearPatch(dealt.board, dealt.open);
    deals.push_back(dealt);
  }
  return deals;
}

// Gives -1 when some kind has more patches on the board than places in the target, since no moves
// could then finish it.
int lowerBoundMoves(const ColourGrid& target, const DealtBoard& dealt) {
  std::map<Patch, std::vector<PatchPosition>> patchesByKind;
  // The open place was cleared, so reading it would add a patch that is not there.
  for (PatchPosition at : patchPositions())
    if (at != dealt.open) patchesByKind[readPatch(dealt.board, at)].push_back(at);
  const auto homes = placesByKind(target);
  int moves = 0;
  for (const auto& [kind, patches] : patchesByKind) {
    auto found = homes.find(kind);
    if (found == homes.end() || found->second.size() < patches.size()) return -1;
    // One row for each patch and one column for each place of its kind. The check above ensures at
    // least as many columns as rows.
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
  // Starts at all 36 places, which no kind can exceed.
  int fewest = kPatchesPerSide * kPatchesPerSide;
  for (const auto& [kind, places] : placesByKind(quilt))
    fewest = std::min(fewest, static_cast<int>(places.size()));
  return fewest;
}

Spread spreadOf(std::vector<int> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  // For 50 values the median is index 49 / 2 = 24, the 25th smallest.
  return {values[(values.size() - 1) / 2], values.front(), values.back()};
}

std::vector<QuiltMeasures> measureSeries(const std::vector<ColourGrid>& quilts) {
  const std::vector<float> clocks = measuredStartClocks();
  // By play-through, then quilt: each play-through is dealt and solved on its own.
  std::vector<std::vector<int>> lowerBounds(clocks.size()), solverMoves(clocks.size());
  // The outer lists have their full size beforehand and each call appends to its own start's lists
  // alone, so the threads need no lock.
  forEachOnAllCores(clocks.size(), [&](std::size_t start) {
    for (const DealtBoard& dealt : playThroughDeals(quilts, clocks[start])) {
      // The number of bounds stored so far is the index of this quilt, so it must be read before
      // the push_back below.
      const ColourGrid& quilt = quilts[lowerBounds[start].size()];
      lowerBounds[start].push_back(lowerBoundMoves(quilt, dealt));
      auto moves = solveBoard(quilt, dealt.board, dealt.open.row, dealt.open.column, dealt.spare);
      solverMoves[start].push_back(moves ? static_cast<int>(moves->size()) : -1);
    }
  });
  // Gathers one quilt's figure from each play-through. A -1 is kept among them and shows up as the
  // least.
  auto ofQuilt = [](const std::vector<std::vector<int>>& byStart, std::size_t i) {
    std::vector<int> values;
    for (const std::vector<int>& start : byStart) values.push_back(start[i]);
    return spreadOf(values);
  };
  std::vector<QuiltMeasures> measures;
  for (std::size_t i = 0; i < quilts.size(); ++i)
    measures.push_back({countPatchKinds(quilts[i]), fewestSparePlaces(quilts[i]),
                        ofQuilt(lowerBounds, i), ofQuilt(solverMoves, i)});
  return measures;
}

}  // namespace tesselor
