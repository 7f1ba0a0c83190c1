// The board's rules: patches, the move of the open patch, the match test, the deal.
#include "rules/board.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "console/timing.h"

namespace tesselor {

namespace {

constexpr int kLastPatchStart = kGridSize - 1;

struct Step {
  int rows;
  int columns;
};

// In the order of Direction: one patch up, down, left, right.
constexpr std::array<Step, 4> kSteps{{{-2, 0}, {2, 0}, {0, -2}, {0, 2}}};

// One of the patch starts 1, 3, ..., 11, each equally likely.
int randomPatchStart(RandomSource& random) {
  return randomWhole(random.nextRandom(), kPatchesPerSide) * 2 - 1;
}

bool inPatch(PatchPosition patch, int row, int column) {
  return (row == patch.row || row == patch.row + 1) &&
         (column == patch.column || column == patch.column + 1);
}

}  // namespace

Direction opposite(Direction direction) {
  switch (direction) {
    case Direction::Up:
      return Direction::Down;
    case Direction::Down:
      return Direction::Up;
    case Direction::Left:
      return Direction::Right;
    case Direction::Right:
      return Direction::Left;
  }
  return direction;
}

bool isPatchPosition(int value) {
  return value >= 1 && value <= kLastPatchStart && value % 2 == 1;
}

SpareColours readPatch(const ColourGrid& grid, PatchPosition at) {
  return {grid.at(at.row, at.column), grid.at(at.row, at.column + 1),
          grid.at(at.row + 1, at.column), grid.at(at.row + 1, at.column + 1)};
}

std::vector<SpareColours> sortedPatches(const ColourGrid& grid) {
  std::vector<SpareColours> patches;
  for (int row = 1; row <= kGridSize; row += 2) {
    for (int column = 1; column <= kGridSize; column += 2)
      patches.push_back(readPatch(grid, {row, column}));
  }
  std::sort(patches.begin(), patches.end());
  return patches;
}

void placePatch(ColourGrid& grid, PatchPosition at, const SpareColours& colours) {
  grid.at(at.row, at.column) = colours[0];
  grid.at(at.row, at.column + 1) = colours[1];
  grid.at(at.row + 1, at.column) = colours[2];
  grid.at(at.row + 1, at.column + 1) = colours[3];
}

void clearPatch(ColourGrid& grid, PatchPosition at) {
  placePatch(grid, at, SpareColours{});
}

std::optional<PatchPosition> neighbourPatch(PatchPosition open, Direction direction) {
  const Step step = kSteps[static_cast<std::size_t>(direction)];
  const PatchPosition next{open.row + step.rows, open.column + step.columns};
  if (!isPatchPosition(next.row) || !isPatchPosition(next.column)) return std::nullopt;
  return next;
}

bool slideOpenPatch(ColourGrid& board, PatchPosition& open, Direction direction) {
  const std::optional<PatchPosition> from = neighbourPatch(open, direction);
  if (!from) return false;
  placePatch(board, open, readPatch(board, *from));
  clearPatch(board, *from);
  open = *from;
  return true;
}

// The scan stops at the first difference, so a far-off board costs little.
bool matchesOutsideOpenPatch(const ColourGrid& board, const ColourGrid& target,
                             PatchPosition open) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (inPatch(open, row, column)) continue;
      if (target.at(row, column) != board.at(row, column)) return false;
    }
  }
  return true;
}

// Drawing until an unused patch comes up keeps every remaining patch equally
// likely for each board place; the row is always drawn before the column.
void dealPatches(const ColourGrid& target, ColourGrid& board, UsedCells& usedCells,
                 RandomSource& random) {
  for (int row = 1; row <= kLastPatchStart; row += 2) {
    for (int column = 1; column <= kLastPatchStart; column += 2) {
      PatchPosition source;
      do {
        source.row = randomPatchStart(random);
        source.column = randomPatchStart(random);
      } while (usedCells.taken(source));
      placePatch(board, {row, column}, readPatch(target, source));
      usedCells.take(source);
    }
  }
}

}  // namespace tesselor
