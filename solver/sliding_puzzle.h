// The 6 x 6 sliding puzzle with 35 distinct tiles and a hole, solved stage by
// stage: rows 1-4 tile by tile, then the last two rows column by column, then the
// last 2 x 2 corner. The solver proper reduces a quilt board to this puzzle.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/board.h"

namespace tesselor::solver {

inline constexpr int kSide = 6;
inline constexpr int kCells = kSide * kSide;

// tiles[cell] is the cell where the tile standing at cell belongs (cells row by
// row, 0-35). The hole is a tile too: tiles[hole] is the cell where it must end.
using Tiles = std::array<int, kCells>;

// True when moves can bring every tile home. Each move swaps the hole with a
// neighbour, which flips both the permutation's parity and the parity of the
// hole's distance from home, so the two parities must agree.
bool isSolvable(const Tiles& tiles, int hole);

// Moves of the hole that bring every tile home; nullopt when !isSolvable.
std::optional<std::vector<Direction>> solveSlidingPuzzle(const Tiles& tiles, int hole);

// The cell next to cell on the side of the direction, or -1 at the edge.
int neighbourCell(int cell, Direction direction);

}  // namespace tesselor::solver
