// Reading the play screen.
#include "tests/harness/play_screen.h"

#include <vector>

#include "rules/board.h"

namespace tesselor::e2e {

namespace {

// Rebuilds a game position from the coloured cells of the screen. readPlayScreen reads both grids,
// looks for the hole among the board's black patches and then reads the spare. The first step that
// fails ends it with nullopt, so a caller gets a whole position or none.
bool isBlackPatch(const ColourGrid& board, int row, int column) {
  return board.at(row, column) == 0 && board.at(row, column + 1) == 0 &&
         board.at(row + 1, column) == 0 && board.at(row + 1, column + 1) == 0;
}

// A single black patch is taken even if another place was expected. With several, the expected
// place decides, provided it is black itself.
std::optional<PatchPosition> findOpenPatch(const ColourGrid& board,
                                           std::optional<PatchPosition> expected) {
  std::vector<PatchPosition> black;
  for (int row = 1; row <= kGridSize; row += 2)
    for (int column = 1; column <= kGridSize; column += 2)
      if (isBlackPatch(board, row, column)) black.emplace_back(row, column);
  if (black.size() == 1) return black.front();
  for (const auto& position : black)
    if (position == expected) return position;
  return std::nullopt;
}

}  // namespace

std::optional<ColourGrid> readGrid(const ModelScreen& model, int top, int left) {
  ColourGrid grid;
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      // Grid cells count from 1, so the board's cell (12, 12) is read at row 18, column 36.
      const int colour = model.cellColour(top + row - 1, left + column - 1);
      // Also turns away the negative marks, such as kNotABlock.
      if (colour < 0 || colour > 15) return std::nullopt;
      grid.at(row, column) = colour;
    }
  }
  return grid;
}

std::optional<PlayScreen> readPlayScreen(const ModelScreen& model,
                                         std::optional<PatchPosition> expectedOpen) {
  PlayScreen play;
  auto target = readGrid(model, kTargetTop, kTargetLeft);
  auto board = readGrid(model, kBoardTop, kBoardLeft);
  if (!target || !board) return std::nullopt;
  play.target = *target;
  play.board = *board;
  const auto open = findOpenPatch(play.board, expectedOpen);
  if (!open) return std::nullopt;
  play.openRow = open->first;
  play.openCol = open->second;
  for (int i = 0; i < 4; ++i) {
    // Reading order, as in patchesOf: i = 2 is the lower left cell, at row 18, column 21.
    const int colour = model.cellColour(kSpareTop + i / 2, kSpareLeft + i % 2);
    if (colour < 0 || colour > 15) return std::nullopt;
    play.spare[i] = colour;
  }
  return play;
}

ColourGrid withSpareInPlace(const PlayScreen& play) {
  ColourGrid board = play.board;
  placePatch(board, {play.openRow, play.openCol}, play.spare);
  return board;
}

}  // namespace tesselor::e2e
