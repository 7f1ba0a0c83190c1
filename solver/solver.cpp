// From a quilt board to the sliding puzzle: patches are told apart only by their
// four colours, so the solver chooses where each board patch goes (and where the
// hole ends) such that the arrangement has the right parity, then solves it.
#include "solver/solver.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "solver/sliding_puzzle.h"

namespace tesselor {
namespace {

using solver::kCells;
using solver::kSide;
using solver::Tiles;

using Patch = SpareColours;  // a patch's colours in the order of the spare patch
using Kinds = std::array<int, kCells>;

Patch patchAt(const ColourGrid& grid, int cell) {
  return readPatch(grid, {2 * (cell / kSide) + 1, 2 * (cell % kSide) + 1});
}

int distance(int from, int to) {
  return std::abs(from / kSide - to / kSide) + std::abs(from % kSide - to % kSide);
}

// Numbers each distinct target patch; a board patch the target lacks gets -1.
struct PatchKinds {
  Kinds target{};
  Kinds board{};  // the hole counts as the spare patch
};

std::optional<PatchKinds> classify(const ColourGrid& target, const ColourGrid& board, int hole,
                                   const Patch& spare) {
  std::map<Patch, int> kindOf;
  PatchKinds kinds;
  for (int cell = 0; cell < kCells; ++cell)
    kinds.target[cell] = kindOf.emplace(patchAt(target, cell), kindOf.size()).first->second;
  for (int cell = 0; cell < kCells; ++cell) {
    auto found = kindOf.find(cell == hole ? spare : patchAt(board, cell));
    if (found == kindOf.end()) return std::nullopt;
    kinds.board[cell] = found->second;
  }
  auto sortedTarget = kinds.target;
  auto sortedBoard = kinds.board;
  std::sort(sortedTarget.begin(), sortedTarget.end());
  std::sort(sortedBoard.begin(), sortedBoard.end());
  if (sortedTarget != sortedBoard) return std::nullopt;
  return kinds;
}

// Sends each board patch to a target place of its kind: patches already in place
// stay, the rest go to the nearest free place, which keeps the solve short.
Tiles assign(const PatchKinds& kinds, int hole, int holeHome) {
  Tiles tiles{};
  std::array<bool, kCells> placeTaken{};
  std::array<bool, kCells> patchSent{};
  tiles[hole] = holeHome;
  placeTaken[holeHome] = patchSent[hole] = true;
  for (int cell = 0; cell < kCells; ++cell) {
    if (!patchSent[cell] && !placeTaken[cell] && kinds.board[cell] == kinds.target[cell]) {
      tiles[cell] = cell;
      placeTaken[cell] = patchSent[cell] = true;
    }
  }
  for (int reach = 1; reach <= 2 * (kSide - 1); ++reach) {
    for (int from = 0; from < kCells; ++from) {
      for (int to = 0; to < kCells && !patchSent[from]; ++to) {
        if (placeTaken[to] || distance(from, to) != reach) continue;
        if (kinds.board[from] != kinds.target[to]) continue;
        tiles[from] = to;
        placeTaken[to] = patchSent[from] = true;
      }
    }
  }
  return tiles;
}

// Two identical board patches may trade places in the plan; that flips the parity.
bool swapTwinPatches(const PatchKinds& kinds, int hole, Tiles& tiles) {
  for (int first = 0; first < kCells; ++first) {
    for (int second = first + 1; second < kCells; ++second) {
      if (first == hole || second == hole || kinds.board[first] != kinds.board[second]) continue;
      std::swap(tiles[first], tiles[second]);
      return true;
    }
  }
  return false;
}

std::optional<Tiles> solvablePlan(const PatchKinds& kinds, int hole) {
  std::vector<int> holeHomes;
  for (int cell = 0; cell < kCells; ++cell)
    if (kinds.target[cell] == kinds.board[hole]) holeHomes.push_back(cell);
  // Ending where the hole already is needs no walk back; try that first.
  std::stable_partition(holeHomes.begin(), holeHomes.end(), [&](int cell) { return cell == hole; });
  for (int holeHome : holeHomes) {
    Tiles tiles = assign(kinds, hole, holeHome);
    if (solver::isSolvable(tiles, hole)) return tiles;
    if (swapTwinPatches(kinds, hole, tiles)) return tiles;
  }
  return std::nullopt;
}

// The game ends a quilt at its first match, so the moves end there too: with twin
// patches the board can match before the hole reaches the home the plan gave it.
std::vector<Direction> upToFirstMatch(const ColourGrid& target, ColourGrid board,
                                      PatchPosition open, std::vector<Direction> moves) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    slideOpenPatch(board, open, moves[i]);
    if (matchesOutsideOpenPatch(board, target, open)) {
      moves.resize(i + 1);
      break;
    }
  }
  return moves;
}

}  // namespace

std::optional<std::vector<Direction>> solveBoard(const ColourGrid& target, const ColourGrid& board,
                                                 int openRow, int openCol,
                                                 const SpareColours& spareColours) {
  if (!isPatchPosition(openRow) || !isPatchPosition(openCol))
    throw std::invalid_argument("open patch position must be odd, 1-11");
  int hole = (openRow / 2) * kSide + openCol / 2;
  auto kinds = classify(target, board, hole, spareColours);
  if (!kinds) return std::nullopt;
  if (kinds->board == kinds->target) return std::vector<Direction>{};
  auto plan = solvablePlan(*kinds, hole);
  if (!plan) return std::nullopt;
  auto moves = solver::solveSlidingPuzzle(*plan, hole);
  if (!moves) return std::nullopt;
  return upToFirstMatch(target, board, {openRow, openCol}, std::move(*moves));
}

}  // namespace tesselor
